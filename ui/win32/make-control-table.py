#!/usr/bin/env python3
"""Writes the Win32 window's control table from the form description.

    make-control-table.py Main.ui ControlTable.h

ui/Main.ui is the one description of the window: the Qt window reads it
through uic, the Win32 window through this script at build time. The header
holds the window's caption, client size and font, and one row per control
with its kind, parent, place and size, text, tab stop, initial state and the
form handler its event is bound to. Rows come in creation order: within each
parent the controls in the tab order first, in that order (the Z order is
the Tab key's order), then the rest as the form lists them.

A control class, property value or signal that the Win32 window cannot show
stops the build with a message, rather than being left out.
"""
import sys
import xml.etree.ElementTree as ET

# Qt class -> ControlKind of the Win32 window, and the property with its text.
KINDS = {
    "QGroupBox": ("kGroupBox", "title"),
    "QLabel": ("kLabel", "text"),
    "QLineEdit": ("kEdit", "text"),
    "QPushButton": ("kButton", "text"),
    "QCheckBox": ("kCheckBox", "text"),
    "QTextEdit": ("kMemo", "plainText"),
}
# Controls with no window of their own (the open-file dialog).
WINDOWLESS = {"TOpenDialog"}
# Qt signal -> the Win32 notification that stands for it.
EVENTS = {
    ("kButton", "clicked()"): "kClick",
    ("kCheckBox", "toggled(bool)"): "kClick",
    ("kCheckBox", "clicked()"): "kClick",
    ("kEdit", "textChanged(QString)"): "kChange",
}
# Properties that change nothing the Win32 window shows or does: Qt's own
# focus, scrolling and default-button machinery, and the edit fields' length
# limit, which is none in both windows.
IGNORED = {"geometry", "maxLength", "autoDefault", "focusPolicy", "verticalScrollBarPolicy",
           "horizontalScrollBarPolicy", "tabChangesFocus", "acceptRichText", "textInteractionFlags"}
# The form library names the edit fields and status labels by what they
# hold; the form description by control.
FORM_FIELDS = {"Edit1": "kRawPixelPath", "Edit2": "kWidth", "Edit3": "kHeight",
               "Edit4": "kBmpPath", "Edit5": "kFindColour", "Edit6": "kReplacementColour"}
STATUS_LABELS = {"Label4": "kAddHeader", "Label6": "kRemoveHeader"}
FIRST_ID = 100  # clear of IDOK, IDCANCEL and the other dialog command ids
POINTS_PER_INCH = 72
DESIGN_DPI = 96


class FormError(Exception):
    pass


def wide_literal(text):
    """A C++ wide string literal: ASCII as it is, the rest as universal
    character names, so the header's bytes do not depend on an encoding."""
    out = []
    for ch in text:
        code = ord(ch)
        if ch in '\\"':
            out.append("\\" + ch)
        elif ch == "\n":
            out.append("\\r\\n")  # an edit control's line break
        elif 0x20 <= code < 0x7F:
            out.append(ch)
        elif code < 0xA0:
            out.append("\\%03o" % code)  # control characters; octal, since no digit may follow
        elif code <= 0xFFFF:
            out.append("\\u%04X" % code)
        else:
            out.append("\\U%08X" % code)
    return 'L"' + "".join(out) + '"'


def prop(widget, name):
    return widget.find("property[@name='%s']" % name)


def prop_text(widget, name):
    node = prop(widget, name)
    if node is None:
        return None
    string = node.find("string")
    if string is None:
        raise FormError("%s.%s is not a string" % (widget.get("name"), name))
    return string.text or ""


def prop_bool(widget, name, default=False):
    node = prop(widget, name)
    if node is None:
        return default
    value = node.find("bool")
    if value is None or value.text not in ("true", "false"):
        raise FormError("%s.%s is not a bool" % (widget.get("name"), name))
    return value.text == "true"


def geometry(widget):
    rect = widget.find("property[@name='geometry']/rect")
    if rect is None:
        raise FormError("%s has no geometry" % widget.get("name"))
    return [int(rect.find(k).text) for k in ("x", "y", "width", "height")]


def read_form(path):
    root = ET.parse(path).getroot()
    form = root.find("widget")
    window = {
        "class": form.get("name"),
        "caption": prop_text(form, "windowTitle"),
        "size": geometry(form)[2:],
    }
    font = form.find("property[@name='font']/font")
    if font is None:
        raise FormError("the form has no font")
    window["font"] = font.find("family").text
    points = int(font.find("pointsize").text)
    window["font_height"] = -round(points * DESIGN_DPI / POINTS_PER_INCH)

    controls = []  # in the form's order: dicts

    def walk(parent_widget, parent_name):
        for widget in parent_widget.findall("widget"):
            cls, name = widget.get("class"), widget.get("name")
            if cls in WINDOWLESS:
                continue
            if cls not in KINDS:
                raise FormError("%s: the Win32 window has no control for class %s" % (name, cls))
            kind, text_property = KINDS[cls]
            control = {
                "name": name,
                "kind": kind,
                "parent": parent_name,
                "rect": geometry(widget),
                "text": prop_text(widget, text_property) or "",
                "checked": prop_bool(widget, "checked"),
                "read_only": prop_bool(widget, "readOnly"),
                "wrap": True,
                "drops": prop_bool(widget, "acceptDrops"),
            }
            if kind == "kMemo":
                mode = widget.find("property[@name='lineWrapMode']/enum")
                control["wrap"] = mode is None or mode.text != "QTextEdit::NoWrap"
            known = IGNORED | {text_property, "checked", "readOnly", "acceptDrops", "lineWrapMode"}
            for node in widget.findall("property"):
                if node.get("name") not in known:
                    raise FormError("%s: the Win32 window does not know property %s" % (name, node.get("name")))
            controls.append(control)
            walk(widget, name)

    walk(form, None)
    names = [c["name"] for c in controls]
    if len(set(names)) != len(names):
        raise FormError("control names repeat")

    tab_order = [t.text for t in root.findall("tabstops/tabstop")]
    for name in tab_order:
        if name not in names:
            raise FormError("tab stop %s names no control" % name)

    for table, kind in ((FORM_FIELDS, "kEdit"), (STATUS_LABELS, "kLabel")):
        for name in table:
            if not any(c["name"] == name and c["kind"] == kind for c in controls):
                raise FormError("the form library's %s is no %s in the form" % (name, kind))

    handlers = {}
    for connection in root.findall("connections/connection"):
        sender = connection.find("sender").text
        signal = connection.find("signal").text
        receiver = connection.find("receiver").text
        slot = connection.find("slot").text
        if receiver != window["class"] or sender not in names:
            raise FormError("connection %s.%s -> %s.%s is not a control's event bound to the form"
                            % (sender, signal, receiver, slot))
        kind = next(c["kind"] for c in controls if c["name"] == sender)
        event = EVENTS.get((kind, signal))
        if event is None:
            raise FormError("%s: the Win32 window has no event for %s" % (sender, signal))
        if sender in handlers:
            raise FormError("%s has two handlers" % sender)
        if not slot.endswith("()"):
            raise FormError("handler %s takes arguments" % slot)
        handlers[sender] = (event, slot[:-2])
    return window, controls, tab_order, handlers


def creation_order(controls, tab_order):
    """Parents before children; within a parent, controls that are or hold
    tab stops by their first tab stop, then the others in the form's order."""
    position = {name: i for i, name in enumerate(tab_order)}
    children = {}
    for control in controls:
        children.setdefault(control["parent"], []).append(control)

    def first_stop(control):
        own = [position[control["name"]]] if control["name"] in position else []
        inner = [first_stop(c) for c in children.get(control["name"], [])]
        stops = own + [s for s in inner if s is not None]
        return min(stops) if stops else None

    ordered = []

    def visit(parent):
        siblings = children.get(parent, [])
        stops = sorted((c for c in siblings if first_stop(c) is not None), key=first_stop)
        rest = [c for c in siblings if first_stop(c) is None]
        for control in stops + rest:
            ordered.append(control)
            visit(control["name"])

    visit(None)
    return ordered


def render(window, controls, tab_order, handlers, source):
    ids = {c["name"]: FIRST_ID + i for i, c in enumerate(controls)}
    lines = [
        "// Generated from %s by ui/win32/make-control-table.py at build time." % source,
        "// Do not edit: change the form description instead.",
        "#pragma once",
        "",
        '#include "ControlRow.h"',
        "",
        "namespace tarvo::win32 {",
        "",
        "inline constexpr WindowRow kWindow = {",
        "    %s," % wide_literal(window["caption"]),
        "    %d, %d,  // client area" % tuple(window["size"]),
        "    %s, %d,  // font face, height in pixels (negative: of the characters)"
        % (wide_literal(window["font"]), window["font_height"]),
        "};",
        "",
        "// Control ids, named as in the form.",
        "enum ControlId : int {",
    ]
    for control in controls:
        lines.append("  k%s = %d," % (control["name"], ids[control["name"]]))
    lines += [
        "};",
        "",
        "// In creation order, which within a parent is the Tab key's order.",
        "inline constexpr ControlRow kControls[] = {",
    ]
    for control in controls:
        x, y, width, height = control["rect"]
        event, handler = handlers.get(control["name"], ("kNone", None))
        drop = "&form::TarvoForm::%sDropFile" % control["name"] if control["drops"] else "nullptr"
        lines += [
            "    {k%s, %s, ControlKind::%s, %s," % (
                control["name"], wide_literal(control["name"]), control["kind"],
                "k" + control["parent"] if control["parent"] else "kNoParent"),
            "     %d, %d, %d, %d," % (x, y, width, height),
            "     %s," % wide_literal(control["text"]),
            "     /*tabStop*/ %s, /*checked*/ %s, /*readOnly*/ %s, /*wordWrap*/ %s," % tuple(
                "true" if v else "false"
                for v in (control["name"] in tab_order, control["checked"], control["read_only"], control["wrap"])),
            "     ControlEvent::%s, %s, %s}," % (
                event, "&form::TarvoForm::" + handler if handler else "nullptr", drop),
        ]
    lines += [
        "};",
        "",
        "// The controls that show the form library's fields and status labels.",
        "inline constexpr FieldControl kFieldControls[] = {",
    ]
    lines += ["    {form::Field::%s, k%s}," % (field, name) for name, field in FORM_FIELDS.items()]
    lines += ["};", "inline constexpr StatusControl kStatusControls[] = {"]
    lines += ["    {form::StatusLabel::%s, k%s}," % (label, name) for name, label in STATUS_LABELS.items()]
    lines += ["};", "", "}  // namespace tarvo::win32", ""]
    return "\n".join(lines)


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: make-control-table.py FORM.ui OUTPUT.h")
    try:
        window, controls, tab_order, handlers = read_form(argv[1])
    except (FormError, ET.ParseError, AttributeError, ValueError) as error:
        sys.exit("%s: %s" % (argv[1], error))
    text = render(window, creation_order(controls, tab_order), tab_order, handlers, "ui/Main.ui")
    with open(argv[2], "w", encoding="ascii", newline="\n") as out:
        out.write(text)


if __name__ == "__main__":
    main(sys.argv)
