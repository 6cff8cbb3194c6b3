#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Draws the banner, the Done button face and the pumpkin icon with
# ImageMagick. The outputs are committed; run this only to change them.
set -euo pipefail
cd "$(dirname "$0")"
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# The banner (290 x 40): the product name in gold, glowing, on black. One
# file serves the window (embedded) and the help page beside it.
convert -size 290x40 xc:black \
  \( -size 290x40 xc:black -font "$serif" -pointsize 30 -fill '#ff9800' -stroke '#ff9800' \
     -strokewidth 4 -gravity center -annotate +0+1 'КОРВЕНА' -blur 0x6 -level 0,90% \) \
  -compose Screen -composite \
  \( -size 290x40 gradient:'#fff8d0-#c88a10' -alpha set \
     \( -size 290x40 xc:none -font "$serif" -pointsize 30 -stroke none -fill white \
        -gravity center -annotate +0+1 'КОРВЕНА' \) -compose DstIn -composite \) \
  -compose Over -composite \
  -quality 95 ../help/banner.jpg

# The Done face (120 x 35): ГОТОВО in white on a blue rounded button.
convert -size 120x35 xc:black \
  \( -size 120x35 xc:none -fill '#0b3f9c' -draw 'roundrectangle 1,1 118,33 12,12' \) -composite \
  \( -size 116x31 gradient:'#7fb2ff-#1450c8' \
     \( -size 116x31 xc:none -fill white -draw 'roundrectangle 0,0 115,30 11,11' \) \
     -compose DstIn -composite \) -geometry +2+2 -compose Over -composite \
  \( -size 112x12 gradient:'#ffffffa0-#ffffff00' \
     \( -size 112x12 xc:none -fill white -draw 'roundrectangle 0,0 111,20 9,9' \) \
     -compose DstIn -composite \) -geometry +4+3 -compose Over -composite \
  -font "$sans" -pointsize 15 -gravity center \
  -fill '#0a2a6a' -annotate +1+1 'ГОТОВО' -fill white -annotate +0+0 'ГОТОВО' \
  -quality 95 done.jpg

# The icon: a pumpkin lantern with a green stem on black, drawn once at 256
# pixels and scaled down to 32 (the program's own) and the menu sizes.
convert -size 256x256 xc:black \
  -fill '#2f7d1e' -draw 'polygon 118,20 140,14 146,58 122,62' \
  -fill '#c85a00' -draw 'ellipse 78,140 62,92 0,360' -draw 'ellipse 178,140 62,92 0,360' \
  -fill '#ff8a10' -draw 'ellipse 128,140 70,100 0,360' \
  -fill '#ffa640' -draw 'ellipse 110,110 18,40 0,360' \
  -fill black -draw 'polygon 72,112 110,112 91,80' -draw 'polygon 146,112 184,112 165,80' \
  -draw 'polygon 116,150 140,150 128,128' \
  -draw 'path "M 58,160 Q 128,250 198,160 L 178,168 L 168,184 L 150,176 L 138,194 L 118,194 L 106,176 L 88,184 L 78,168 Z"' \
  -type TrueColor icon-256.png
convert icon-256.png -filter Lanczos -resize 32x32 -type TrueColor -depth 8 -define png:color-type=2 icon.png
for s in 48 64 128; do
  convert icon-256.png -filter Lanczos -resize ${s}x${s} -type TrueColor -depth 8 -define png:color-type=2 icon-$s.png
done
convert icon-256.png -define png:color-type=2 -type TrueColor -depth 8 icon-256.png
# The 32 x 32 entry is a 24-bit bitmap, the others PNG.
convert icon.png -depth 8 rgb:icon-32.rgb
python3 make-ico.py korvena.ico icon-32.rgb icon-48.png icon-256.png
rm icon-32.rgb
