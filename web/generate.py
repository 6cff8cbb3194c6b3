#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""Builds the web page's folder from the desktop's own definitions.

The windows' places, sizes, fonts, colours, texts, tips and tab order come
from forms/Unit1.ui and forms/Unit2.ui, the entries of the drop-down boxes
from the compiled composer (lists.json), the font stand-ins from
res/font-substitutes.txt. Nothing of them is typed here; what is here is how
each kind of control becomes HTML, and which field of the request each
control fills (the page's side of the Done handler).
"""
import argparse
import base64
import hashlib
import html
import json
import os
import shutil
import sys
import textwrap
import xml.etree.ElementTree as ET

DESIGN_DPI = 96
POINTS_PER_INCH = 72
# The in-page window's frame: a caption bar above the client area and a
# one-pixel border around it; with the designed outer minimum of 410 x 470
# this leaves the desktop's client area of 408 x 449.
CAPTION = 20
BORDER = 1

# What the Done handler reads from each control, and the list each
# drop-down box shows.
FIELDS = {
    'ComboBox2': ('CharsetIndex', 'CharsetList'),
    'Edit3': ('KeywordsText', None),
    'Memo1': ('DescriptionText', None),
    'TrackBar1': ('RevisitDays', None),
    'ComboBox1': ('RobotsIndex', 'RobotsList'),
    'ComboBox3': ('CacheControlIndex', 'CacheControlList'),
    'Edit4': ('CopyrightText', None),
    'Edit1': ('AuthorText', None),
}
# Where the two links lead.
LINKS = {'Label11': 'help/index.html', 'Label12': None}  # None: the author's address
# With no author address configured, the author link opens the help page's
# section on the program and its licence (--about-section).

# Every kind of control the windows' definitions use, with what the page
# makes of each property they may set: 'page' properties become the page's
# markup or style; 'desktop' ones matter to the desktop alone (a pointer's
# shape, a track bar's own drawing, the rows of a list the browser draws);
# 'refused' ones the page cannot give this kind (a key on a picture that is
# no button).
# A kind or property missing here stops the build (check_definition), and
# tests/web_vocabulary_test.py holds the table to the platform layer's
# properties, so a new one cannot render wrong unnoticed.
_LABEL = {'page': {'geometry', 'text', 'buddy', 'toolTip', 'showHint', 'designFont', 'textColor'},
          'desktop': set()}
_IMAGE = {'page': {'geometry', 'picture', 'accessibleName', 'showHint'}, 'desktop': set(),
          'refused': {'shortcut'}}
KINDS = {
    'plat::Form': {'page': {'windowTitle', 'toolTip', 'showHint', 'designFont', 'labelFont',
                            'comboText', 'palette', 'color', 'fixedClientSize',
                            'outerMinimumSize', 'activeControl', 'position'},
                   'desktop': set()},
    'QLineEdit': {'page': {'geometry'}, 'desktop': set()},
    'plat::Memo': {'page': {'geometry'}, 'desktop': {'plainText'}},
    'plat::ComboBox': {'page': {'geometry', 'designFont', 'text', 'showHint'},
                       'desktop': {'cursor', 'itemHeight'}},
    'plat::TrackBar': {'page': {'geometry', 'maximum', 'pageStep', 'singleStep', 'showHint', 'unit'},
                       'desktop': {'cursor', 'orientation', 'selectionStart', 'selectionEnd',
                                   'thumbLength'}},
    'plat::Image': _IMAGE,
    'plat::ButtonImage': {'page': _IMAGE['page'] | {'shortcut', 'accessibleDescription'},
                          'desktop': set()},
    'plat::Label': _LABEL,
    'plat::LinkLabel': _LABEL,
}


def check_definition(path):
    """Stops the build where a window's definition uses a kind of control
    or a property the page does not know what to make of."""
    root = ET.parse(path).getroot()
    window = root.find('widget')
    for w in [window] + window.findall('widget'):
        kind = KINDS.get(w.get('class'))
        if kind is None:
            raise SystemExit('generate: %s: %s is a %s, a kind of control the page does not know'
                             % (path, w.get('name'), w.get('class')))
        for p in w.findall('property'):
            if p.get('name') not in kind['page'] | kind['desktop']:  # refused ones too
                raise SystemExit('generate: %s: %s sets %s, which the page does not know what to '
                                 'make of (KINDS in web/generate.py)' % (path, w.get('name'),
                                                                        p.get('name')))
# Picture resources of the desktop build and the files that hold them, by
# density. The 1x banner is the help page's own.
PICTURES = {
    ':/res/banner.jpg': {'1': 'help/banner.jpg', '1.5': 'res/banner@1.5x.jpg', '2': 'res/banner@2x.jpg'},
    ':/res/done.jpg': {'1': 'res/done.jpg', '1.5': 'res/done@1.5x.jpg', '2': 'res/done@2x.jpg'},
}
ICONS = {32: 'res/icon.png', 192: 'res/icon-192.png', 512: 'res/icon-512.png'}
# What every visit uses, stored as the worker installs; the pictures are
# stored as the page names those of its screen's density, the rest (the help
# page) as it is first fetched.
SHELL = ['./', 'page.js', 'composer-api.js', 'composer.js', 'composer.wasm', 'manifest.webmanifest',
         'res/icon.png']
POLICY = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' %s; "
          "img-src 'self'; connect-src 'self'; manifest-src 'self'; worker-src 'self'; "
          "object-src 'none'; base-uri 'none'; form-action 'none'")


def esc(text):
    return html.escape(text, quote=True)


def prop(node, name):
    for p in node.findall('property'):
        if p.get('name') == name:
            return p
    return None


def text_prop(node, name, default=None):
    p = prop(node, name)
    if p is None:
        return default
    child = p[0]
    return child.text or ''


def rect(node):
    r = prop(node, 'geometry').find('rect')
    return {k: int(r.find(k).text) for k in ('x', 'y', 'width', 'height')}


def size(node, name):
    p = prop(node, name)
    if p is None:
        return None
    s = p.find('size')
    return int(s.find('width').text), int(s.find('height').text)


def window_text_colour(node):
    """A control's text colour (textColor) or a window's (its palette)."""
    p = prop(node, 'textColor')
    colour = p.find('color') if p is not None else None
    if colour is None:
        p = prop(node, 'palette')
        if p is None:
            return None
        colour = p.find("./palette/active/colorrole[@role='WindowText']/brush/color")
    return '#%02x%02x%02x' % tuple(int(colour.find(c).text) for c in ('red', 'green', 'blue'))


def read_substitutes(path):
    subs = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            if ':' in line and not line.startswith('#'):
                family, stand_ins = line.split(':', 1)
                subs[family.strip()] = [s.strip() for s in stand_ins.split(',')]
    return subs


def css_font(node, substitutes, name='designFont'):
    p = prop(node, name)
    if p is None:
        return None
    f = p.find('font')
    family = f.find('family').text
    families = [family] + substitutes.get(family, [])
    px = round(float(f.find('pointsize').text) * DESIGN_DPI / POINTS_PER_INCH)
    weight = 'bold ' if f.find('bold') is not None and f.find('bold').text == 'true' else ''
    return '%s%s %s, sans-serif' % (weight, rem(px), ', '.join('"%s"' % x for x in families))


def rem(px):
    """A text size as the windows were drawn at the browser's default text
    size (16 px), following the size the user has set."""
    return '%grem' % (px / 16)


def srcset(picture):
    files = PICTURES[picture]
    return ', '.join('%s %sx' % (files[d], d) for d in sorted(files, key=float))


class Form:
    def __init__(self, path, substitutes, lists):
        root = ET.parse(path).getroot()
        self.lists = lists
        self.node = root.find('widget')
        self.name = self.node.get('name')
        self.widgets = self.node.findall('widget')
        self.tabstops = [t.text for t in root.findall('./tabstops/tabstop')]
        self.substitutes = substitutes
        self.title = text_prop(self.node, 'windowTitle')
        self.hint = text_prop(self.node, 'toolTip')
        self.font = css_font(self.node, substitutes)
        # What the window's labels and drop-down boxes take unless they say.
        self.label_font = css_font(self.node, substitutes, 'labelFont')
        self.combo_text = text_prop(self.node, 'comboText')
        self.colour = window_text_colour(self.node)
        self.background = {'clBlack': '#000', 'clBtnFace': 'ButtonFace'}[text_prop(self.node, 'color')]
        fixed = size(self.node, 'fixedClientSize')
        outer = size(self.node, 'outerMinimumSize')
        self.client = fixed if fixed else (outer[0] - 2 * BORDER, outer[1] - CAPTION - BORDER)
        self.active = text_prop(self.node, 'activeControl')
        position = prop(self.node, 'position').find('point')
        self.position = int(position.find('x').text), int(position.find('y').text)
        self.outer_width = self.client[0] + 2 * BORDER
        # Both windows have a Memo1: the page's ids stay unique by naming
        # the second window's controls after it.
        self.prefix = '' if self.name == 'Form1' else self.name + '-'
        # What describes a field to a screen reader, and shows as its tip on
        # focus: the own tip of a label that names it, else the field's own.
        self.described = {}
        for w in self.widgets:
            buddy = text_prop(w, 'buddy')
            if buddy and text_prop(w, 'toolTip') and self.tip(w):
                self.described[buddy] = self.tip(w)
        for w in self.widgets:
            if w.get('name') in FIELDS and w.get('name') not in self.described and self.tip(w):
                self.described[w.get('name')] = self.tip(w)
            if text_prop(w, 'accessibleDescription'):
                self.described[w.get('name')] = text_prop(w, 'accessibleDescription')

    def tip(self, w):
        """The tip a control shows: its own, or the window's when it only
        switches tips on."""
        if text_prop(w, 'showHint') != 'true':
            return None
        return text_prop(w, 'toolTip') or self.hint

    def css(self):
        rules = ['#%s { width: %dpx; }' % (self.name, self.client[0]),
                 '#%s > .client { width: %dpx; height: %dpx; font: %s; background: %s;%s }' % (
                     self.name, self.client[0], self.client[1], self.font, self.background,
                     ' color: %s;' % self.colour if self.colour else '')]
        for w in self.widgets:
            r = rect(w)
            kind = w.get('class')
            decl = ['left: %dpx' % r['x'], 'top: %dpx' % r['y']]
            if KINDS.get(kind) is not _LABEL:  # labels size themselves to their text
                decl += ['width: %dpx' % r['width'], 'height: %dpx' % r['height']]
            font = css_font(w, self.substitutes)
            if not font and KINDS.get(kind) is _LABEL:
                font = self.label_font
            if font:
                decl.append('font: ' + font)
            colour = window_text_colour(w)
            if colour:
                decl.append('color: ' + colour)
            rules.append('#%s%s { %s; }' % (self.prefix, w.get('name'), '; '.join(decl)))
        return '\n'.join(rules)

    def control(self, w, author):
        """A control's markup, and its tip's (or None): the tip describes
        the control and shows below the window, where it covers no field."""
        html_ = self.bare_control(w, author)
        name = self.prefix + w.get('name')
        description = self.described.get(w.get('name'))
        if not description:
            return html_, None
        end = html_.index('>')
        return ('%s aria-describedby="%s-tip"%s' % (html_[:end], name, html_[end:]),
                '<span class="tip" id="%s-tip" role="tooltip" hidden>%s</span>' % (name, esc(description)))

    def bare_control(self, w, author):
        kind, name = w.get('class'), self.prefix + w.get('name')
        field, entries = FIELDS.get(name, (None, None)) if not self.prefix else (None, None)
        data = ' data-field="%s"' % field if field else ''
        # Focused by the page's script without scrolling: a phone opens
        # the page at its top, the banner shown.
        focus = ' data-active' if w.get('name') == self.active else ''
        tip = self.tip(w)
        title = ' title="%s"' % esc(tip) if tip else ''
        if kind == 'QLineEdit':
            return '<input type="text" id="%s"%s%s%s autocomplete="off" spellcheck="false">' % (
                name, data, title, focus)
        if kind == 'plat::Memo':
            # A memo that fills no field is the output: read-only, named by
            # its window's caption.
            label = '' if data else ' aria-label="%s" readonly' % esc(self.title)
            return '<textarea id="%s"%s%s%s%s spellcheck="false"></textarea>' % (
                name, data, label, title, focus)
        if kind == 'plat::ComboBox':
            prompt = text_prop(w, 'text') or self.combo_text
            options = ['<option value="-1" selected>%s</option>' % esc(prompt)]
            options += ['<option value="%d">%s</option>' % (i, esc(e))
                        for i, e in enumerate(self.lists[entries])]
            return '<select id="%s"%s%s%s>%s</select>' % (name, data, title, focus, ''.join(options))
        if kind == 'plat::TrackBar':
            unit = text_prop(w, 'unit')
            return ('<input type="range" id="%s"%s%s min="0" max="%s" step="%s" value="0" '
                    'data-page-step="%s" data-unit="%s" aria-valuetext="0 %s">') % (
                        name, data, title, text_prop(w, 'maximum'), text_prop(w, 'singleStep'),
                        text_prop(w, 'pageStep'), esc(unit), esc(unit))
        if kind in ('plat::Image', 'plat::ButtonImage'):
            picture = text_prop(w, 'picture')
            width, height = picture_size(PICTURES[picture]['1'])
            img = '<img src="%s" srcset="%s" width="%d" height="%d" alt="%s">' % (
                PICTURES[picture]['1'], srcset(picture), width, height,
                esc(text_prop(w, 'accessibleName', '')))
            if kind == 'plat::ButtonImage':
                # Unlike the desktop's picture, a button in the Tab order, as
                # a page's button is; its description (with its shortcut) is
                # its tip on hover and on focus.
                return ('<button type="button" id="%s" aria-keyshortcuts="%s" title="%s">%s</button>'
                        % (name, shortcut(text_prop(w, 'shortcut')), esc(self.described[w.get('name')]),
                           img))
            return '<div id="%s">%s</div>' % (name, img)
        if kind in ('plat::Label', 'plat::LinkLabel'):
            text = esc(text_prop(w, 'text'))
            if kind == 'plat::LinkLabel':
                target = LINKS[name] or author or 'help/index.html#' + self.about
                return ('<a id="%s" class="label" href="%s" target="_blank" rel="noopener">%s</a>'
                        % (name, esc(target), text))
            buddy = text_prop(w, 'buddy')
            if buddy:
                return '<label id="%s" class="label" for="%s%s"%s>%s</label>' % (
                    name, self.prefix, buddy, title, text)
            return '<span id="%s" class="label"%s>%s</span>' % (name, title, text)
        raise SystemExit('generate: no web form for %s %s' % (kind, name))

    def body(self, author):
        """The client area's controls: each field after its labels in tab
        order (the order Tab follows is the order of the page), then the
        rest in the definition's order."""
        by_name = {w.get('name'): w for w in self.widgets}
        # A text that stands on a field's row after it (the track bar's day
        # readout and unit) follows the field, as a reader meets it.
        beside = self.beside()
        order = []
        for stop in self.tabstops:
            order += [w for w in self.widgets if text_prop(w, 'buddy') == stop]
            order.append(by_name[stop])
            order += beside.get(stop, [])
        picked = {w.get('name') for w in order}
        rest = [w for w in self.widgets if w.get('name') not in picked]
        # Pictures and texts first, then the fields, Done and the links, as
        # a reader meets them; what the page says when it cannot work stands
        # where Done is.
        first = [w for w in rest if w.get('class') == 'plat::Image']
        first += [w for w in rest if w.get('class') == 'plat::Label' and w.get('name') not in LINKS]
        last = [w for w in rest if w not in first]
        last.sort(key=lambda w: w.get('class') != 'plat::ButtonImage')
        items, tips = [], []
        for w in first + order + last:
            html_, tip = self.control(w, author)
            items.append(html_)
            if w.get('class') == 'plat::ButtonImage' and not self.prefix:
                items.append('<p id="failure" role="alert" hidden></p>')
            if tip:
                tips.append(tip)
        return ('\n'.join('      ' + i for i in items), '\n'.join('    ' + t for t in tips))

    def beside(self):
        """The texts that stand on a field's row after it (the track bar's
        day readout and unit), by the field's name."""
        by_name = {w.get('name'): w for w in self.widgets}
        found = {}
        for w in self.widgets:
            if w.get('class') != 'plat::Label' or text_prop(w, 'buddy') or w.get('name') in LINKS:
                continue
            r = rect(w)
            for stop in self.tabstops:
                f = rect(by_name[stop])
                if r['x'] >= f['x'] + f['width'] and r['y'] < f['y'] + f['height'] and f['y'] < r['y'] + r['height']:
                    found.setdefault(stop, []).append(w)
        return found


def placement(form1, form2):
    """The input window centred near the top of the page, the output window
    where the desktop puts it beside the input window, each moved left, no
    more than needed, to stay on a narrow page."""
    top = 16
    dx = form2.position[0] - form1.position[0]
    dy = form2.position[1] - form1.position[1]
    half = form1.outer_width // 2
    done = rect(next(w for w in form1.widgets if w.get('class') == 'plat::ButtonImage'))
    return '\n'.join([
        '#failure { left: %dpx; top: %dpx; min-height: %dpx; width: %dpx; }' % (
            done['x'], done['y'], done['height'], form1.client[0] - done['x']),
        '#%s { left: max(0px, calc(50%% - %dpx)); top: %dpx; }' % (form1.name, half, top),
        '#%s { left: max(0px, min(calc(50%% - %dpx), calc(100%% - %dpx))); '
        'top: %dpx; z-index: 1; }' % (form2.name, half - dx, form2.outer_width, top + dy),
    ])


FIELD_KINDS = ('QLineEdit', 'plat::Memo', 'plat::ComboBox', 'plat::TrackBar')


# A phone, held upright or sideways: narrower than a window, or too low for
# the input window (a sideways phone is 320-430 px high). Also a desktop
# browser zoomed so far that the window no longer fits.
PHONE_HEIGHT = 480


def narrow(form1, form2):
    """Where the page is a phone's (see PHONE_HEIGHT), or its text larger
    or more widely spaced than the windows were drawn for (the page then
    marks html with 'reflow'): one column made from the same definitions,
    each label above its field, the fields full width with text of at least
    16 px (below that phones zoom in on focus) and touch targets of at least
    24 px; the output window over the whole screen. A field's tip is not
    shown there (it would push the column or cover the next field); a
    screen reader still reads it as the field's description."""
    width = max(form1.outer_width, form2.outer_width)
    beside = {w.get('name') for ws in form1.beside().values() for w in ws}
    rules = [
        '.window { position: static; border: 0; box-shadow: none; }',
        '#%s, #%s { width: auto; }' % (form1.name, form2.name),
        'main { min-height: 0; }',
        '.caption { height: auto; min-height: 20px; white-space: normal; }',
        '.caption > h1, .caption > h2 { white-space: normal; }',
        # Rows of the column; a field and what stands beside it (the days
        # slider and its readout) share one.
        '#%s > .client { width: auto; height: auto; display: flex; flex-flow: row wrap; '
        'align-items: center; gap: 4px 8px; padding: 8px 12px 16px; }' % form1.name,
        '.client > * { position: static; flex: 1 0 100%; }',
        '.client > .label { white-space: normal; }',
        'a.label { display: block; min-height: 32px; padding: 6px 0; }',
        '#failure { position: static; width: auto; }',
        '.window > .tip { display: none !important; }',
        '#%s { position: fixed; inset: 0; z-index: 3; overflow: auto; }' % form2.name,
        '#%s:not([hidden]) { display: flex; flex-direction: column; }' % form2.name,
        '#%s > .client { flex: 1; width: auto; height: auto; display: flex; }' % form2.name,
    ]
    for form in (form1, form2):
        for w in form.widgets:
            name = form.prefix + w.get('name')
            kind = w.get('class')
            decl = ['width: auto', 'height: auto']
            if kind in FIELD_KINDS:
                decl = ['width: 100%', 'height: auto', 'min-height: 36px', 'font-size: max(1rem, 16px)']
                if kind == 'plat::Memo':
                    decl += ['min-height: 96px', 'flex: 1'] if form is form2 else ['min-height: 96px']
                if kind == 'plat::TrackBar':
                    decl = ['width: auto', 'height: auto', 'min-height: 36px', 'flex: 1 1 0', 'min-width: 0']
            if w.get('name') in beside:
                decl.append('flex: none')
            if kind == 'plat::Image':
                decl += ['flex: none', 'margin: 0 auto']
            if kind == 'plat::ButtonImage':
                decl += ['flex: none', 'margin-right: auto']
            rules.append('#%s { %s; }' % (name, '; '.join(decl)))
    reflowed = []
    for rule in rules:
        selectors, body = rule.split(' {', 1)
        reflowed.append('%s {%s' % (', '.join('html.reflow ' + s.strip() for s in selectors.split(',')), body))
    reflowed.append('html.reflow.covered { overflow: hidden; }')
    # On a wide screen the column keeps a width one can read across.
    reflowed.append('html.reflow #%s { max-width: 40em; margin: 16px auto; }' % form1.name)
    return '@media (max-width: %dpx), (max-height: %dpx) {\n%s\n}\n%s' % (
        width - 1, PHONE_HEIGHT, '\n'.join('  ' + r for r in rules + ['html.covered { overflow: hidden; }']),
        '\n'.join(reflowed))


def shortcut(qt):
    return qt.replace('Ctrl', 'Control').replace('Return', 'Enter')


def picture_size(path):
    """Width and height of a baseline JPEG, from its frame header."""
    data = open(os.path.join(SOURCE, path), 'rb').read()
    i = 2
    while i < len(data):
        marker, length = data[i + 1], int.from_bytes(data[i + 2:i + 4], 'big')
        if marker in (0xC0, 0xC1, 0xC2):
            return int.from_bytes(data[i + 7:i + 9], 'big'), int.from_bytes(data[i + 5:i + 7], 'big')
        i += 2 + length
    raise SystemExit('generate: no frame header in ' + path)


SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, 'scripts'))
from repro_zip import write_zip  # noqa: E402  (the one zip writer)


def page(form1, form2, author, name, version, build, style):
    # The style stands in the page, so that the first paint waits for no
    # other file; the policy admits exactly this text by its hash.
    style = '\n' + style
    body1, tips1 = form1.body(author)
    body2, _ = form2.body(author)
    digest = base64.b64encode(hashlib.sha256(style.encode('utf-8')).digest()).decode()
    return '''<!DOCTYPE html>
<html lang="bg">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Security-Policy" content="{policy}">
<title>{title}</title>
<meta name="description" content="{title}: META таговете за HEAD частта на вашата страница">
<meta name="theme-color" content="#000000">
<meta name="generator" content="{name} {version}">
<meta name="korvena-build" content="{build}">
<link rel="manifest" href="manifest.webmanifest">
<link rel="icon" href="res/icon.png" type="image/png" sizes="32x32">
<link rel="apple-touch-icon" href="res/icon-192.png">
<style>{style}</style>
<script type="module" src="page.js"></script>
</head>
<body>
<noscript><p class="noscript">Тази страница работи с JavaScript: включете го в браузъра, за да я ползвате.</p></noscript>
<p id="update" role="status" hidden>Има нова версия на страницата. <button type="button">Покажи я</button></p>
<main>
  <section class="window" id="{name1}" aria-labelledby="{name1}-caption">
    <div class="caption"><img src="res/icon.png" width="16" height="16" alt=""><h1 id="{name1}-caption">{title}</h1></div>
    <div class="client">
{body1}
    </div>
{tips1}
  </section>
  <section class="window" id="{name2}" aria-labelledby="{name2}-caption" hidden>
    <div class="caption"><img src="res/icon.png" width="16" height="16" alt=""><h2 id="{name2}-caption">{title2}</h2><button type="button" class="close" aria-label="Затвори" title="Затвори">×</button></div>
    <div class="client">
{body2}
    </div>
  </section>
</main>
</body>
</html>
'''.format(policy=POLICY % ("'sha256-%s'" % digest), style=style, title=esc(form1.title),
           name=esc(name), version=esc(version), build=esc(build), name1=form1.name, name2=form2.name,
           body1=body1, tips1=tips1, title2=esc(form2.title), body2=body2)


def manifest(form1, version):
    return json.dumps({
        'name': form1.title,
        'short_name': form1.title,
        'description': form1.title + ': META таговете за HEAD частта на вашата страница',
        'lang': 'bg',
        'start_url': './',
        'scope': './',
        'display': 'standalone',
        'background_color': '#000000',
        'theme_color': '#000000',
        'version': version,
        'icons': [{'src': path, 'sizes': '%dx%d' % (s, s), 'type': 'image/png'}
                  for s, path in sorted(ICONS.items())],
    }, ensure_ascii=False, indent=2) + '\n'


def copy(src, dest):
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    shutil.copyfile(src, dest)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


def folder_digest(out):
    digest = hashlib.sha256()
    for rel in sorted(site_files(out)):
        digest.update(rel.encode())
        with open(os.path.join(out, rel), 'rb') as f:
            digest.update(hashlib.sha256(f.read()).digest())
    return digest.hexdigest()[:16]


def site_files(out):
    for folder, _, files in os.walk(out):
        for f in files:
            yield os.path.relpath(os.path.join(folder, f), out).replace(os.sep, '/')


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('--wasm-dir', required=True, help='folder of composer.js and composer.wasm')
    ap.add_argument('--lists', required=True, help='the choice lists, as JSON')
    ap.add_argument('--author', required=True,
                    help="the author link's address, as configuring checked it (empty: none)")
    ap.add_argument('--about-section', required=True,
                    help="the help page's section on the program and its licence (its id)")
    ap.add_argument('--identity', required=True, help="the build's identity.json (name, version)")
    ap.add_argument('--out', required=True, help='the site folder to make')
    ap.add_argument('--zip', required=True, help='the zip of the site to make')
    ap.add_argument('--runtime-notice', required=True,
                    help='the copyright file of the Emscripten that compiled the composer')
    args = ap.parse_args()

    substitutes = read_substitutes(os.path.join(SOURCE, 'res/font-substitutes.txt'))
    with open(args.lists, encoding='utf-8') as f:
        lists = json.load(f)
    for ui in ('forms/Unit1.ui', 'forms/Unit2.ui'):
        check_definition(os.path.join(SOURCE, ui))
    Form.about = args.about_section
    form1 = Form(os.path.join(SOURCE, 'forms/Unit1.ui'), substitutes, lists)
    form2 = Form(os.path.join(SOURCE, 'forms/Unit2.ui'), substitutes, lists)

    out = args.out
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    web = os.path.join(SOURCE, 'web')
    with open(os.path.join(web, 'style.css'), encoding='utf-8') as f:
        style = f.read()
    style += ('\n/* The windows as their definitions lay them out. */\n'
              + placement(form1, form2) + '\n' + form1.css() + '\n' + form2.css() + '\n'
              + narrow(form1, form2) + '\n')
    identity = json.load(open(args.identity, encoding='utf-8'))
    version = identity['version']
    write(os.path.join(out, 'manifest.webmanifest'), manifest(form1, version))
    for f in ('page.js', 'composer-api.js'):
        copy(os.path.join(web, f), os.path.join(out, f))
    for f in ('composer.js', 'composer.wasm'):
        copy(os.path.join(args.wasm_dir, f), os.path.join(out, f))
    for files in PICTURES.values():
        for path in files.values():
            copy(os.path.join(SOURCE, path), os.path.join(out, path))
    for path in ICONS.values():
        copy(os.path.join(SOURCE, path), os.path.join(out, path))
    for f in os.listdir(os.path.join(SOURCE, 'help')):
        copy(os.path.join(SOURCE, 'help', f), os.path.join(out, 'help', f))
    # The notices name the program and its publisher as the build does, and
    # the files as the folder holds them (the page and the worker come
    # last, below).
    with open(os.path.join(web, 'LICENSES', 'README.txt'), encoding='utf-8') as f:
        readme = f.read()
    compiled = ['composer.js', 'composer.wasm']
    own = sorted(set(f for f in site_files(out)
                     if f not in compiled and not f.startswith('LICENSES/')) | {'index.html', 'sw.js'})
    listing = lambda files: textwrap.fill(', '.join(files), 76, initial_indent='  ',
                                          subsequent_indent='  ', break_on_hyphens=False)
    for key, value in (('NAME', identity['name']), ('PUBLISHER', identity['publisher']),
                       ('YEAR', identity['release_date'][:4]),
                       ('OWN', listing(own)), ('COMPILED', listing(compiled))):
        readme = readme.replace('@%s@' % key, value)
    write(os.path.join(out, 'LICENSES', 'README.txt'), readme)
    copy(os.path.join(SOURCE, 'COPYING'), os.path.join(out, 'LICENSES', 'COPYING'))
    copy(args.runtime_notice, os.path.join(out, 'LICENSES', 'emscripten-copyright'))

    # The page carries the digest of every other file, so that a page with
    # no worker sees a new build by its page alone; the worker names its
    # cache by what the whole folder holds, so a new build replaces what an
    # earlier one left.
    write(os.path.join(out, 'index.html'),
          page(form1, form2, args.author, identity['name'], version, folder_digest(out), style))
    digest = folder_digest(out)
    with open(os.path.join(web, 'sw.js'), encoding='utf-8') as f:
        worker = f.read()
    worker = worker.replace("'@CACHE@'", json.dumps('korvena-' + digest))
    worker = worker.replace("['@SHELL@']", json.dumps(SHELL))
    worker = worker.replace("['@PICTURES@']", json.dumps(
        [[files[d] for d in sorted(files, key=float)] for files in PICTURES.values()]))
    write(os.path.join(out, 'sw.js'), worker)

    write_zip(args.zip, out, 'korvena-%s-web' % version)
    print('generate: %s made' % out)


if __name__ == '__main__':
    sys.exit(main())
