#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Draws the banner, the Done button face and the pumpkin icon with
# ImageMagick. The outputs are committed; run this only to change them.
set -euo pipefail
cd "$(dirname "$0")"
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# Each picture is drawn at 1x and again at 1.5x and 2x the pixels, for
# scaled screens: the same drawing with every length scaled, not the 1x
# picture blown up. The program picks by the screen's pixel ratio and draws
# each at its 1x size.
scale() { awk -v s="$density" "BEGIN {print $1}"; }  # an awk expression of s

# The banner (290 x 40): the product name in gold, glowing, on black. The 1x
# file serves the window (embedded) and the help page beside it.
banner() {
  local size
  size="$(scale 'int(290 * s + 0.5)')x$(scale 'int(40 * s + 0.5)')"
  convert -size "$size" xc:black \
    \( -size "$size" xc:black -font "$serif" -pointsize "$(scale '30 * s')" -fill '#ff9800' \
       -stroke '#ff9800' -strokewidth "$(scale '4 * s')" -gravity center \
       -annotate "+0+$(scale '1 * s')" 'КОРВЕНА' -blur "0x$(scale '6 * s')" -level 0,90% \) \
    -compose Screen -composite \
    \( -size "$size" gradient:'#fff8d0-#c88a10' -alpha set \
       \( -size "$size" xc:none -font "$serif" -pointsize "$(scale '30 * s')" -stroke none -fill white \
          -gravity center -annotate "+0+$(scale '1 * s')" 'КОРВЕНА' \) -compose DstIn -composite \) \
    -compose Over -composite \
    -quality 95 "$1"
}

# The Done face (120 x 35): ГОТОВО in white on a blue rounded button.
done_face() {
  local w h
  w=$(scale 'int(120 * s + 0.5)') h=$(scale 'int(35 * s + 0.5)')
  convert -size "${w}x$h" xc:black \
    \( -size "${w}x$h" xc:none -fill '#0b3f9c' \
       -draw "roundrectangle $(scale '1 * s'),$(scale '1 * s') $(scale '118 * s'),$(scale '33 * s') $(scale '12 * s'),$(scale '12 * s')" \) \
    -composite \
    \( -size "$(scale 'int(116 * s + 0.5)')x$(scale 'int(31 * s + 0.5)')" gradient:'#7fb2ff-#1450c8' \
       \( -size "$(scale 'int(116 * s + 0.5)')x$(scale 'int(31 * s + 0.5)')" xc:none -fill white \
          -draw "roundrectangle 0,0 $(scale '115 * s'),$(scale '30 * s') $(scale '11 * s'),$(scale '11 * s')" \) \
       -compose DstIn -composite \) -geometry "+$(scale 'int(2 * s + 0.5)')+$(scale 'int(2 * s + 0.5)')" \
    -compose Over -composite \
    \( -size "$(scale 'int(112 * s + 0.5)')x$(scale 'int(12 * s + 0.5)')" gradient:'#ffffffa0-#ffffff00' \
       \( -size "$(scale 'int(112 * s + 0.5)')x$(scale 'int(12 * s + 0.5)')" xc:none -fill white \
          -draw "roundrectangle 0,0 $(scale '111 * s'),$(scale '20 * s') $(scale '9 * s'),$(scale '9 * s')" \) \
       -compose DstIn -composite \) -geometry "+$(scale 'int(4 * s + 0.5)')+$(scale 'int(3 * s + 0.5)')" \
    -compose Over -composite \
    -font "$sans" -pointsize "$(scale '15 * s')" -gravity center \
    -fill '#0a2a6a' -annotate "+$(scale '1 * s')+$(scale '1 * s')" 'ГОТОВО' \
    -fill white -annotate +0+0 'ГОТОВО' \
    -quality 95 "$1"
}

density=1
banner ../help/banner.jpg
done_face done.jpg
for density in 1.5 2; do
  banner "banner@${density}x.jpg"
  done_face "done@${density}x.jpg"
done

# The icon: a pumpkin lantern with a green stem on black, drawn once at 256
# pixels and scaled down to 32 (the program's own) and the menu sizes. The
# web page's app icons (192, 512) are the same drawing made larger, in a
# palette, since they download with the page.
pumpkin="fill '#2f7d1e' polygon 118,20 140,14 146,58 122,62
  fill '#c85a00' ellipse 78,140 62,92 0,360 ellipse 178,140 62,92 0,360
  fill '#ff8a10' ellipse 128,140 70,100 0,360
  fill '#ffa640' ellipse 110,110 18,40 0,360
  fill black polygon 72,112 110,112 91,80 polygon 146,112 184,112 165,80
  polygon 116,150 140,150 128,128
  path 'M 58,160 Q 128,250 198,160 L 178,168 L 168,184 L 150,176 L 138,194 L 118,194 L 106,176 L 88,184 L 78,168 Z'"
convert -size 256x256 xc:black -draw "$pumpkin" -type TrueColor icon-256.png
for s in 192 512; do
  f=$(awk "BEGIN {print $s / 256}")
  convert -size ${s}x${s} xc:black -draw "affine $f,0,0,$f,0,0 $pumpkin" -colors 32 -define png:exclude-chunks=date,time PNG8:icon-$s.png
done
convert icon-256.png -filter Lanczos -resize 32x32 -type TrueColor -depth 8 -define png:color-type=2 icon.png
for s in 48 64 128; do
  convert icon-256.png -filter Lanczos -resize ${s}x${s} -type TrueColor -depth 8 -define png:color-type=2 icon-$s.png
done
convert icon-256.png -define png:color-type=2 -type TrueColor -depth 8 icon-256.png
# The 32 x 32 entry is a 24-bit bitmap, the others PNG.
convert icon.png -depth 8 rgb:icon-32.rgb
python3 make-ico.py korvena.ico icon-32.rgb icon-48.png icon-256.png
rm icon-32.rgb
