#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""Builds the web page's folder from the desktop's own definitions.

The windows' places, sizes, fonts, colours, texts, tips and tab order come
from forms/Unit1.ui and forms/Unit2.ui, the entries of the drop-down boxes
from the compiled composer's table of the kinds (lists.json), as does which
field of the request each control fills; the font stand-ins from
res/font-substitutes.txt. Nothing of them is typed here; what is here is how
each kind of control becomes HTML.

One pipeline: the definitions are read once into a model (Form), the page
is rendered from it with an element builder that escapes every attribute
and text, its style from rule data, and the folder is packaged.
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

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, 'scripts'))
from repro_zip import write_zip  # noqa: E402  (the one zip writer)

DESIGN_DPI = 96
POINTS_PER_INCH = 72
# The in-page window's frame: a caption bar above the client area and a
# one-pixel border around it; with the designed outer minimum of 410 x 470
# this leaves the desktop's client area of 408 x 449. style.css reads the
# caption's height as --caption.
CAPTION = 20
BORDER = 1
# A phone, held upright or sideways: narrower than a window, or too low for
# the input window (a sideways phone is 320-430 px high). Also a desktop
# browser zoomed so far that the window no longer fits.
PHONE_HEIGHT = 480

# Where the two links lead. None: the author's address, or with none
# configured the help page's section on the program and its licence.
LINKS = {'Label11': 'help/index.html', 'Label12': None}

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


# --- Markup ----------------------------------------------------------------

class Markup(str):
    """Text that is markup already (made by el()): never escaped again."""


VOID = {'input', 'img', 'meta', 'link', 'br'}


def esc(text):
    """Text for markup: in an element or a double-quoted attribute."""
    return html.escape(str(text), quote=False).replace('"', '&quot;')


def el(tag, attrs=None, *children):
    """An element. Every attribute value and every text child is escaped;
    an attribute of None or False is left out, one of True stands bare."""
    parts = [tag]
    for name, value in (attrs or {}).items():
        if value is None or value is False:
            continue
        parts.append(name if value is True else '%s="%s"' % (name, esc(value)))
    start = '<%s>' % ' '.join(parts)
    if tag in VOID:
        return Markup(start)
    inner = ''.join(c if isinstance(c, Markup) else esc(c) for c in children if c is not None)
    return Markup('%s%s</%s>' % (start, inner, tag))


# --- Style as rule data ------------------------------------------------------

def rule(selectors, *declarations):
    """A style rule: selectors (a string or a list) and (property, value)
    pairs."""
    return ([selectors] if isinstance(selectors, str) else list(selectors), list(declarations))


def css_text(rules, indent=''):
    return '\n'.join('%s%s { %s; }' % (indent, ', '.join(s), '; '.join('%s: %s' % d for d in decls))
                     for s, decls in rules)


def within(html, rules):
    """The same rules, where the html element matches `html` (a selector
    that starts with "html")."""
    def scoped(selector):
        if selector.startswith('html'):
            return html + selector[len('html'):]
        return '%s %s' % (html, selector)
    return [([scoped(s) for s in selectors], decls) for selectors, decls in rules]


# --- Reading the definitions -------------------------------------------------

def prop(node, name):
    for p in node.findall('property'):
        if p.get('name') == name:
            return p
    return None


def text_prop(node, name, default=None):
    p = prop(node, name)
    if p is None:
        return default
    return p[0].text or ''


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


def rem(px):
    """A text size as the windows were drawn at the browser's default text
    size (16 px), following the size the user has set."""
    return '%grem' % (px / 16)


def css_font(node, substitutes, name='designFont'):
    p = prop(node, name)
    if p is None:
        return None
    f = p.find('font')
    family = f.find('family').text
    families = [family] + substitutes.get(family, [])
    px = round(float(f.find('pointsize').text) * DESIGN_DPI / POINTS_PER_INCH)
    weight = 'bold ' if f.find('bold') is not None and f.find('bold').text == 'true' else ''
    # Family names quoted as CSS strings: a quote or backslash in one is
    # written out, so no name can end the declaration.
    quoted = ('"%s"' % x.replace('\\', '\\\\').replace('"', '\\"') for x in families)
    return '%s%s %s, sans-serif' % (weight, rem(px), ', '.join(quoted))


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


def srcset(picture):
    files = PICTURES[picture]
    return ', '.join('%s %sx' % (files[d], d) for d in sorted(files, key=float))


def shortcut(qt):
    return qt.replace('Ctrl', 'Control').replace('Return', 'Enter')


# --- One renderer per kind of control ----------------------------------------
# Each takes the window (Form), the control's definition and the attributes
# every control gets (id, the field it fills, its tip as title, the focus
# the page starts with) and returns its markup.

def render_line_edit(form, w, common):
    return el('input', {'type': 'text', **common, 'autocomplete': 'off', 'spellcheck': 'false'})


def render_memo(form, w, common):
    # A memo that fills no field is the output: read-only, named by its
    # window's caption.
    output = 'data-field' not in common
    return el('textarea', {**common, 'aria-label': form.title if output else None,
                           'readonly': output, 'spellcheck': 'false'})


def render_combo_box(form, w, common):
    prompt = text_prop(w, 'text') or form.combo_text
    entries = form.fields[w.get('name')]['list']
    options = [el('option', {'value': -1, 'selected': True}, prompt)]
    options += [el('option', {'value': i}, e) for i, e in enumerate(entries)]
    return el('select', common, *options)


def render_track_bar(form, w, common):
    unit = text_prop(w, 'unit')
    return el('input', {'type': 'range', **common, 'min': 0, 'max': text_prop(w, 'maximum'),
                        'step': text_prop(w, 'singleStep'), 'value': 0,
                        'data-page-step': text_prop(w, 'pageStep'), 'data-unit': unit,
                        'aria-valuetext': '0 %s' % unit})


def picture(w):
    source = text_prop(w, 'picture')
    width, height = picture_size(PICTURES[source]['1'])
    return el('img', {'src': PICTURES[source]['1'], 'srcset': srcset(source), 'width': width,
                      'height': height, 'alt': text_prop(w, 'accessibleName', '')})


def render_image(form, w, common):
    return el('div', {'id': common['id']}, picture(w))


def render_button_image(form, w, common):
    # Unlike the desktop's picture, a button in the Tab order, as a page's
    # button is; its description (with its shortcut) is its tip on hover
    # and on focus.
    return el('button', {'type': 'button', 'id': common['id'],
                         'aria-keyshortcuts': shortcut(text_prop(w, 'shortcut')),
                         'title': form.described[w.get('name')],
                         'aria-describedby': common.get('aria-describedby')}, picture(w))


def render_label(form, w, common):
    buddy = text_prop(w, 'buddy')
    attrs = {'id': common['id'], 'class': 'label'}
    if buddy:
        return el('label', {**attrs, 'for': form.prefix + buddy, 'title': common.get('title')},
                  text_prop(w, 'text'))
    return el('span', {**attrs, 'title': common.get('title')}, text_prop(w, 'text'))


def render_link_label(form, w, common):
    target = LINKS[w.get('name')] or form.author or 'help/index.html#' + form.about
    return el('a', {'id': common['id'], 'class': 'label', 'href': target, 'target': '_blank',
                    'rel': 'noopener'}, text_prop(w, 'text'))


# Every kind of control the windows' definitions use: its renderer, and
# what the page makes of each property they may set: 'page' properties
# become the page's markup or style; 'desktop' ones matter to the desktop
# alone (a pointer's shape, a track bar's own drawing, the rows of a list the
# browser draws); 'refused' ones the page cannot give this kind (a key on a
# picture that is no button). 'label' kinds size themselves to their text.
# A kind or property missing here stops the build (Form.check), and
# tests/web_vocabulary_test.py holds the table to the platform layer's
# properties, so a new one cannot render wrong unnoticed.
_LABEL_PAGE = {'geometry', 'text', 'buddy', 'toolTip', 'showHint', 'designFont', 'textColor'}
_IMAGE_PAGE = {'geometry', 'picture', 'accessibleName', 'showHint'}
KINDS = {
    'plat::Form': {'page': {'windowTitle', 'toolTip', 'showHint', 'designFont', 'labelFont',
                            'comboText', 'palette', 'color', 'fixedClientSize',
                            'outerMinimumSize', 'activeControl', 'position'},
                   'desktop': set()},
    'QLineEdit': {'render': render_line_edit, 'field': True, 'page': {'geometry'}, 'desktop': set()},
    'plat::Memo': {'render': render_memo, 'field': True, 'page': {'geometry'}, 'desktop': {'plainText'}},
    'plat::ComboBox': {'render': render_combo_box, 'field': True,
                       'page': {'geometry', 'designFont', 'text', 'showHint'},
                       'desktop': {'cursor', 'itemHeight'}},
    'plat::TrackBar': {'render': render_track_bar, 'field': True,
                       'page': {'geometry', 'maximum', 'pageStep', 'singleStep', 'showHint', 'unit'},
                       'desktop': {'cursor', 'orientation', 'selectionStart', 'selectionEnd',
                                   'thumbLength'}},
    'plat::Image': {'render': render_image, 'picture': True, 'page': _IMAGE_PAGE, 'desktop': set(),
                    'refused': {'shortcut'}},
    'plat::ButtonImage': {'render': render_button_image, 'picture': True,
                          'page': _IMAGE_PAGE | {'shortcut', 'accessibleDescription'},
                          'desktop': set()},
    'plat::Label': {'render': render_label, 'label': True, 'page': _LABEL_PAGE, 'desktop': set()},
    'plat::LinkLabel': {'render': render_link_label, 'label': True, 'page': _LABEL_PAGE,
                        'desktop': set()},
}


def kind_of(w):
    return KINDS[w.get('class')]


class Form:
    """One window as its definition gives it, read once."""

    def __init__(self, path, substitutes, kinds, author, about):
        root = ET.parse(path).getroot()
        self.substitutes, self.author, self.about = substitutes, author, about
        # What the Done handler reads from each control, and the list each
        # drop-down box shows.
        self.fields = {kind['control']: kind for kind in kinds}
        self.node = root.find('widget')
        self.name = self.node.get('name')
        self.widgets = self.node.findall('widget')
        self.check(path)
        if self.name == 'Form1':
            missing = set(self.fields) - {w.get('name') for w in self.widgets}
            if missing:
                sys.exit('%s: no control %s for the kinds of the composer' % (path, ', '.join(sorted(missing))))
        self.tabstops = [t.text for t in root.findall('./tabstops/tabstop')]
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
        # What describes a control to a screen reader, and shows as its tip
        # on focus: the own tip of a label that names it, else the field's
        # own; a picture's description.
        self.described = {}
        for w in self.widgets:
            buddy = text_prop(w, 'buddy')
            if buddy and text_prop(w, 'toolTip') and self.tip(w):
                self.described[buddy] = self.tip(w)
        for w in self.widgets:
            if w.get('name') in self.fields and w.get('name') not in self.described and self.tip(w):
                self.described[w.get('name')] = self.tip(w)
            if text_prop(w, 'accessibleDescription'):
                self.described[w.get('name')] = text_prop(w, 'accessibleDescription')

    def check(self, path):
        """Stops the build where the definition uses a kind of control or a
        property the page does not know what to make of."""
        for w in [self.node] + self.widgets:
            kind = KINDS.get(w.get('class'))
            if kind is None:
                raise SystemExit('generate: %s: %s is a %s, a kind of control the page does not know'
                                 % (path, w.get('name'), w.get('class')))
            for p in w.findall('property'):
                if p.get('name') not in kind['page'] | kind['desktop']:  # refused ones too
                    raise SystemExit('generate: %s: %s sets %s, which the page does not know what to '
                                     'make of (KINDS in web/generate.py)' % (path, w.get('name'),
                                                                            p.get('name')))

    def tip(self, w):
        """The tip a control shows: its own, or the window's when it only
        switches tips on."""
        if text_prop(w, 'showHint') != 'true':
            return None
        return text_prop(w, 'toolTip') or self.hint

    def id(self, w):
        return self.prefix + w.get('name')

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

    def order(self):
        """The client area's controls as a reader meets them: pictures and
        texts first, then each field after its labels in tab order (the
        order Tab follows is the order of the page) with what stands beside
        it, then Done and the links."""
        by_name = {w.get('name'): w for w in self.widgets}
        beside = self.beside()
        fields = []
        for stop in self.tabstops:
            fields += [w for w in self.widgets if text_prop(w, 'buddy') == stop]
            fields.append(by_name[stop])
            fields += beside.get(stop, [])
        rest = [w for w in self.widgets if w not in fields]
        first = [w for w in rest if w.get('class') == 'plat::Image']
        first += [w for w in rest if w.get('class') == 'plat::Label' and w.get('name') not in LINKS]
        last = sorted((w for w in rest if w not in first), key=lambda w: w.get('class') != 'plat::ButtonImage')
        return first + fields + last

    def control(self, w):
        """A control's markup, and its tip's (or None): the tip describes
        the control and shows below the window, where it covers no field."""
        name = w.get('name')
        description = self.described.get(name)
        common = {'id': self.id(w)}
        if not self.prefix and name in self.fields:
            common['data-field'] = self.fields[name]['field']
        common['title'] = self.tip(w)
        # Focused by the page's script without scrolling: a phone opens
        # the page at its top, the banner shown.
        common['data-active'] = name == self.active
        tip = None
        if description:
            common['aria-describedby'] = '%s-tip' % self.id(w)
            tip = el('span', {'class': 'tip', 'id': '%s-tip' % self.id(w), 'role': 'tooltip',
                              'hidden': True}, description)
        return kind_of(w)['render'](self, w, common), tip

    def body(self):
        """The client area's markup, and the tips shown below the window.
        What the page says when it cannot work stands where Done is."""
        items, tips = [], []
        for w in self.order():
            markup, tip = self.control(w)
            items.append(markup)
            if w.get('class') == 'plat::ButtonImage' and not self.prefix:
                items.append(el('p', {'id': 'failure', 'role': 'alert', 'hidden': True}))
            if tip:
                tips.append(tip)
        return '\n'.join('      ' + i for i in items), '\n'.join('    ' + t for t in tips)

    def look(self):
        """The window's and its controls' fonts and colours, in any layout."""
        client = [('font', self.font), ('background', self.background)]
        if self.colour:
            client.append(('color', self.colour))
        rules = [rule('#%s > .client' % self.name, *client)]
        for w in self.widgets:
            decls = [('font', self.font_of(w))] if self.font_of(w) else []
            if window_text_colour(w):
                decls.append(('color', window_text_colour(w)))
            if decls:
                rules.append(rule('#' + self.id(w), *decls))
        return rules

    def font_of(self, w):
        return css_font(w, self.substitutes) or (self.label_font if kind_of(w).get('label') else None)

    def rules(self):
        """The window and its controls at their designed places."""
        rules = [rule('#%s' % self.name, ('width', '%dpx' % self.client[0])),
                 rule('#%s > .client' % self.name, ('display', 'block'), ('width', '%dpx' % self.client[0]),
                      ('height', '%dpx' % self.client[1]), ('padding', '0'), ('overflow', 'hidden'))]
        for w in self.widgets:
            r = rect(w)
            decls = [('left', '%dpx' % r['x']), ('top', '%dpx' % r['y'])]
            if not kind_of(w).get('label'):
                decls += [('width', '%dpx' % r['width']), ('height', '%dpx' % r['height'])]
            # (What the one column sets is set back: a field's height and
            # text, a picture's margins.)
            if kind_of(w).get('field'):
                decls += [('min-height', '0'), ('font', self.font_of(w)) if self.font_of(w) else ('font-size', 'inherit')]
            if kind_of(w).get('picture'):
                decls.append(('margin', '0'))
            rules.append(rule('#' + self.id(w), *decls))
        return rules


def placement(form1, form2):
    """The input window centred near the top of the page, the output window
    where the desktop puts it beside the input window, each moved left, no
    more than needed, to stay on a narrow page; the failure message over
    Done."""
    top = 16
    dx = form2.position[0] - form1.position[0]
    dy = form2.position[1] - form1.position[1]
    half = form1.outer_width // 2
    done = rect(next(w for w in form1.widgets if w.get('class') == 'plat::ButtonImage'))
    # As wide as the room beside Done goes, up to the links on its right:
    # the message covers neither.
    beside = [r['x'] for r in map(rect, form1.widgets)
              if r['x'] >= done['x'] + done['width'] and r['y'] + r['height'] > done['y']]
    right = min(beside, default=form1.client[0] + 4) - 4
    return [
        rule('#failure', ('left', '%dpx' % done['x']), ('top', '%dpx' % done['y']),
             ('min-height', '%dpx' % done['height']), ('width', '%dpx' % (right - done['x']))),
        rule('#' + form1.name, ('left', 'max(0px, calc(50%% - %dpx))' % half), ('top', '%dpx' % top)),
        rule('#' + form2.name, ('position', 'absolute'),
             ('left', 'max(0px, min(calc(50%% - %dpx), calc(100%% - %dpx)))' % (half - dx, form2.outer_width)),
             ('top', '%dpx' % (top + dy)), ('right', 'auto'), ('bottom', 'auto'), ('overflow', 'visible'),
             ('z-index', '1')),
        rule('#%s:not([hidden])' % form2.name, ('display', 'block')),
        # The page's own line on opening a page, below the input window.
        rule('#opener', ('position', 'absolute'), ('left', '0'), ('right', '0'),
             ('top', 'calc(%dpx + var(--caption) + %dpx + var(--below, 0px))' % (top + 16, form1.client[1] + BORDER))),
    ]


def designed_windows():
    """What makes the windows windows: placed on the page, framed, the
    controls at their designed places."""
    return [
        rule('main', ('min-height', '100vh')),
        rule('html.covered', ('overflow', 'visible')),
        rule('.window', ('position', 'absolute'), ('border', '1px solid var(--frame)'), ('border-top', '0'),
             ('box-shadow', '0 6px 24px rgba(0, 0, 0, 0.45)')),
        rule('.caption', ('height', 'var(--caption)'), ('white-space', 'nowrap')),
        rule('.client > *', ('position', 'absolute')),
        rule('.label', ('white-space', 'pre')),
        rule('a.label', ('min-height', '0'), ('padding', '0')),
        rule('#failure', ('position', 'absolute')),
        rule('.window > .tip:not([hidden])', ('display', 'block'), ('position', 'absolute'), ('left', '-1px'),
             ('right', '-1px'), ('top', '100%'), ('margin-top', '4px'), ('z-index', '2')),
    ]


def one_column(form1, form2):
    """The one-column layout made from the same definitions: each label
    above its field, the fields full width with text of at least 16 px
    (below that phones zoom in on focus) and touch targets of at least
    24 px; the output window over the whole screen. A field's tip is not
    shown there (it would push the column or cover the next field); a
    screen reader still reads it as the field's description."""
    beside = {w.get('name') for ws in form1.beside().values() for w in ws}
    rules = [
        # Rows of the column; a field and what stands beside it (the days
        # slider and its readout) share one.
        rule('#%s > .client' % form1.name, ('width', 'auto'), ('height', 'auto'), ('display', 'flex'),
             ('flex-flow', 'row wrap'), ('align-items', 'center'), ('gap', '4px 8px'),
             ('padding', '8px 12px 16px')),
        rule('.client > *', ('flex', '1 0 100%')),
        rule('a.label', ('display', 'block'), ('min-height', '32px'), ('padding', '6px 0')),
        rule('#' + form2.name, ('position', 'fixed'), ('inset', '0'), ('z-index', '3'), ('overflow', 'auto')),
        rule('#%s:not([hidden])' % form2.name, ('display', 'flex'), ('flex-direction', 'column')),
        rule('#%s > .client' % form2.name, ('flex', '1'), ('width', 'auto'), ('height', 'auto'),
             ('display', 'flex')),
        rule('html.covered', ('overflow', 'hidden')),
    ]
    for form in (form1, form2):
        for w in form.widgets:
            kind = kind_of(w)
            decls = []
            if kind.get('field'):
                decls = [('width', '100%'), ('height', 'auto'), ('min-height', '36px'),
                         ('font-size', 'max(1rem, 16px)')]
                if w.get('class') == 'plat::Memo':
                    decls += [('min-height', '96px')] + ([('flex', '1')] if form is form2 else [])
                if w.get('class') == 'plat::TrackBar':
                    decls = [('width', 'auto'), ('height', 'auto'), ('min-height', '36px'),
                             ('flex', '1 1 0'), ('min-width', '0')]
            if w.get('name') in beside:
                decls.append(('flex', 'none'))
            if w.get('class') == 'plat::Image':
                decls += [('flex', 'none'), ('margin', '0 auto')]
            if w.get('class') == 'plat::ButtonImage':
                decls += [('flex', 'none'), ('margin-right', 'auto')]
            if decls:
                rules.append(rule('#' + form.id(w), *decls))
    return rules


def style(form1, form2):
    """The page's style, mobile first: style.css (the look), the one column
    (a phone's, and the page's wherever it marks html with 'reflow': text
    larger or more widely spaced than the windows were drawn for), then the
    windows as their definitions lay them out, where the screen is wide and
    high enough for them (see PHONE_HEIGHT) and the text fits."""
    with open(os.path.join(SOURCE, 'web', 'style.css'), encoding='utf-8') as f:
        own = f.read()
    width = max(form1.outer_width, form2.outer_width)
    designed = designed_windows() + placement(form1, form2) + form1.rules() + form2.rules()
    return '\n'.join([
        ':root { --caption: %dpx; }' % CAPTION,
        own,
        '/* The windows\' fonts and colours, then one column. */',
        css_text(form1.look() + form2.look() + one_column(form1, form2)),
        # On a wide screen the column keeps a width one can read across.
        css_text([rule('html.reflow #%s' % form1.name, ('max-width', '40em'), ('margin', '16px auto'))]),
        '/* The windows as their definitions lay them out. */',
        '@media (min-width: %dpx) and (min-height: %dpx) {' % (width, PHONE_HEIGHT + 1),
        css_text(within('html:not(.reflow)', designed), '  '),
        '}',
        # Dropping and Ctrl+O where the screen is a desktop's and no finger
        # is the pointer; the link in the sentence then, as designed.
        '@media (min-width: %dpx) and (min-height: %dpx) and (not (pointer: coarse)) {' % (width, PHONE_HEIGHT + 1),
        css_text([rule('.desktop-ways', ('display', 'inline')),
                  rule('html:not(.reflow) #opener a', ('display', 'inline'), ('min-width', '0'), ('min-height', '0'),
                       ('margin', '0'), ('padding', '0'), ('border', '0'), ('background', 'none'),
                       ('font-size', 'inherit'), ('line-height', 'inherit'), ('text-decoration', 'underline'))], '  '),
        '}',
        ''])


def caption(form, level, *after):
    return el('div', {'class': 'caption'}, el('img', {'src': 'res/icon.png', 'width': 16, 'height': 16, 'alt': ''}),
              el(level, {'id': '%s-caption' % form.name}, form.title), *after)


def page(form1, form2, identity, build, style_text):
    # The style stands in the page, so that the first paint waits for no
    # other file; the policy admits exactly this text by its hash.
    style_text = '\n' + style_text
    digest = base64.b64encode(hashlib.sha256(style_text.encode('utf-8')).digest()).decode()
    body1, tips1 = form1.body()
    body2, _ = form2.body()
    close = el('button', {'type': 'button', 'class': 'close', 'aria-label': 'Затвори', 'title': 'Затвори'}, '×')
    head = [
        el('meta', {'charset': 'utf-8'}),
        el('meta', {'name': 'viewport', 'content': 'width=device-width, initial-scale=1'}),
        el('meta', {'http-equiv': 'Content-Security-Policy', 'content': POLICY % ("'sha256-%s'" % digest)}),
        el('title', None, form1.title),
        el('meta', {'name': 'description', 'content': form1.title + ': META таговете за HEAD частта на вашата страница'}),
        el('meta', {'name': 'theme-color', 'content': '#000000'}),
        el('meta', {'name': 'generator', 'content': '%s %s' % (identity['name'], identity['version'])}),
        el('meta', {'name': 'korvena-build', 'content': build}),
        el('link', {'rel': 'manifest', 'href': 'manifest.webmanifest'}),
        el('link', {'rel': 'icon', 'href': ICONS[32], 'type': 'image/png', 'sizes': '32x32'}),
        el('link', {'rel': 'apple-touch-icon', 'href': ICONS[192]}),
        Markup('<style>%s</style>' % style_text),  # CSS, not text: the builder would escape its quotes
        el('script', {'type': 'module', 'src': 'page.js'}),
    ]
    return '\n'.join([
        '<!DOCTYPE html>',
        '<html lang="bg">',
        '<head>', *head, '</head>',
        '<body>',
        el('noscript', None, el('p', {'class': 'noscript'},
                                'Тази страница работи с JavaScript: включете го в браузъра, за да я ползвате.')),
        el('p', {'id': 'update', 'role': 'status', 'hidden': True}, 'Има нова версия на страницата. ',
           el('button', {'type': 'button'}, 'Покажи я')),
        # What a page opened by the user gave: said once, then put away; a
        # read can be taken back from it too, where there is no Ctrl+Z.
        el('p', {'id': 'reading', 'role': 'status', 'hidden': True}, el('span'),
           el('button', {'type': 'button'}, 'Добре'),
           el('button', {'type': 'button', 'id': 'undo-read', 'hidden': True}, 'Върни предишните'),
           el('button', {'type': 'button', 'id': 'read-again', 'hidden': True}, 'Прочети я отново')),
        '<main>',
        '  <section class="window" id="%s" aria-labelledby="%s-caption">' % (esc(form1.name), esc(form1.name)),
        '    ' + caption(form1, 'h1'),
        '    <div class="client">', body1, '    </div>',
        tips1,
        '  </section>',
        '  <section class="window" id="%s" aria-labelledby="%s-caption" hidden>' % (esc(form2.name), esc(form2.name)),
        '    ' + caption(form2, 'h2', close),
        '    <div class="client">', body2, '    </div>',
        '  </section>',
        el('p', {'id': 'opener'}, 'Имате готова страница? ',
           el('a', {'href': '#', 'id': 'open-link'}, 'Отворете я'),
           # Where there is a mouse and a keyboard; a phone has neither way.
           el('span', {'class': 'desktop-ways'}, ' (или я пуснете върху прозореца, или натиснете Ctrl+O)'),
           ' и полетата ще се попълнят от нейните META редове. След промяна ',
           el('a', {'href': '#', 'id': 'save-link'}, 'запишете полетата в нея'),
           el('span', {'class': 'desktop-ways'}, ' (Ctrl+S)'), '.',
           el('input', {'type': 'file', 'id': 'open-file', 'accept': '.html,.htm,text/html', 'hidden': True,
                        'aria-label': 'Страница за отваряне'})),
        '</main>',
        '</body>',
        '</html>',
        ''])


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


# --- Packaging -----------------------------------------------------------------

def copy(src, dest):
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    shutil.copyfile(src, dest)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


def site_files(out):
    for folder, _, files in os.walk(out):
        for f in files:
            yield os.path.relpath(os.path.join(folder, f), out).replace(os.sep, '/')


def folder_digest(out, unwritten=None):
    """What the folder holds, with the files not yet written in it (their
    path in the site, their text)."""
    unwritten = unwritten or {}
    digest = hashlib.sha256()
    for rel in sorted(set(site_files(out)) | set(unwritten)):
        digest.update(rel.encode())
        if rel in unwritten:
            data = unwritten[rel].encode('utf-8')
        else:
            with open(os.path.join(out, rel), 'rb') as f:
                data = f.read()
        digest.update(hashlib.sha256(data).digest())
    return digest.hexdigest()[:16]


def read_model(args):
    """Both windows, read once."""
    substitutes = read_substitutes(os.path.join(SOURCE, 'res/font-substitutes.txt'))
    with open(args.lists, encoding='utf-8') as f:
        kinds = json.load(f)
    return [Form(os.path.join(SOURCE, ui), substitutes, kinds, args.author, args.about_section)
            for ui in ('forms/Unit1.ui', 'forms/Unit2.ui')]


def copy_files(out, wasm_dir):
    """Everything of the site that is not made here."""
    web = os.path.join(SOURCE, 'web')
    for f in ('page.js', 'composer-api.js', 'reader-worker.js'):
        copy(os.path.join(web, f), os.path.join(out, f))
    for f in ('composer.js', 'composer.wasm', 'reader.js', 'reader.wasm'):
        copy(os.path.join(wasm_dir, f), os.path.join(out, f))
    for path in [p for files in PICTURES.values() for p in files.values()] + list(ICONS.values()):
        copy(os.path.join(SOURCE, path), os.path.join(out, path))
    for f in os.listdir(os.path.join(SOURCE, 'help')):
        copy(os.path.join(SOURCE, 'help', f), os.path.join(out, 'help', f))


def write_notices(out, identity, runtime_notice, gumbo_notice):
    """The notices name the program and its publisher as the build does, and
    the files as the folder holds them, with the page and the worker that
    are written last."""
    with open(os.path.join(SOURCE, 'web', 'LICENSES', 'README.txt'), encoding='utf-8') as f:
        readme = f.read()
    compiled = ['composer.js', 'composer.wasm', 'reader.js', 'reader.wasm']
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
    copy(runtime_notice, os.path.join(out, 'LICENSES', 'emscripten-copyright'))
    copy(gumbo_notice, os.path.join(out, 'LICENSES', 'gumbo-COPYING'))
    copy(os.path.join(SOURCE, 'tags', 'encoding-data-LICENSE.txt'),
         os.path.join(out, 'LICENSES', 'encodings-COPYING'))


def write_worker(out):
    """The worker names its cache by what the whole folder holds, so a new
    build replaces what an earlier one left."""
    with open(os.path.join(SOURCE, 'web', 'sw.js'), encoding='utf-8') as f:
        worker = f.read()
    worker = worker.replace("'@CACHE@'", json.dumps('korvena-' + folder_digest(out)))
    worker = worker.replace("['@SHELL@']", json.dumps(SHELL))
    worker = worker.replace("['@HELP@']", json.dumps(sorted(f for f in site_files(out) if f.startswith('help/'))))
    worker = worker.replace("['@PICTURES@']", json.dumps(
        [[files[d] for d in sorted(files, key=float)] for files in PICTURES.values()]))
    write(os.path.join(out, 'sw.js'), worker)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('--wasm-dir', required=True, help='folder of composer.js and composer.wasm')
    ap.add_argument('--lists', required=True, help="the composer's table of the kinds, as JSON")
    ap.add_argument('--author', required=True,
                    help="the author link's address, as configuring checked it (empty: none)")
    ap.add_argument('--about-section', required=True,
                    help="the help page's section on the program and its licence (its id)")
    ap.add_argument('--identity', required=True, help="the build's identity.json (name, version)")
    ap.add_argument('--out', required=True, help='the site folder to make')
    ap.add_argument('--zip', required=True, help='the zip of the site to make')
    ap.add_argument('--gumbo-notice', required=True,
                    help="the licence of the Gumbo source the reader was compiled with")
    ap.add_argument('--runtime-notice', required=True,
                    help='the copyright file of the Emscripten that compiled the composer')
    args = ap.parse_args()
    with open(args.identity, encoding='utf-8') as f:
        identity = json.load(f)

    form1, form2 = read_model(args)
    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    os.makedirs(args.out)
    copy_files(args.out, args.wasm_dir)
    write(os.path.join(args.out, 'manifest.webmanifest'), manifest(form1, identity['version']))
    write_notices(args.out, identity, args.runtime_notice, args.gumbo_notice)
    # The page carries the digest of every file, its own text included (with
    # the digest's place held), so that a page with no worker sees a new
    # build, a change of the page alone too, by its page alone.
    held = '@BUILD@'
    text = page(form1, form2, identity, held, style(form1, form2))
    write(os.path.join(args.out, 'index.html'), text.replace(held, folder_digest(args.out, {'index.html': text})))
    write_worker(args.out)
    write_zip(args.zip, args.out, 'korvena-%s-web' % identity['version'])
    print('generate: %s made' % args.out)


if __name__ == '__main__':
    sys.exit(main())
