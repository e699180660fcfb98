#!/usr/bin/env python3
"""Makes a text that a package ships from a Markdown file of the project.

    shipped-text.py [--windows] SOURCE DEST [PATH=SHIPPEDPATH ...]

Each PATH=SHIPPEDPATH names a file of the project that the package carries
beside the text, and where: a link to PATH then points to SHIPPEDPATH. Every
other relative link would be dead where the package puts the text: a picture
is left out, and a link keeps its text alone.

With --windows, lines end in CRLF, which Notepad shows, and a text with any
character beyond ASCII starts with a UTF-8 byte order mark, without which
Notepad of older Windows 10 takes it for the system's code page.
"""
import re
import sys

# [text](target) and ![alt](target); a target has no blank or parenthesis.
LINK = re.compile(r"(!?)\[([^\]]*)\]\(([^()\s]*)\)")
# Targets that are no file of the project.
ELSEWHERE = re.compile(r"^(#|[a-zA-Z][a-zA-Z0-9+.-]*:)")


def shipped_lines(text, carried):
    def relink(match):
        picture, label, target = match.groups()
        if ELSEWHERE.match(target):
            return match.group(0)
        path, anchor, fragment = target.partition("#")
        if path in carried:
            if label == path:
                label = carried[path]  # a link that shows its file's name shows the shipped one's
            return f"{picture}[{label}]({carried[path]}{anchor}{fragment})"
        return "" if picture else label

    lines = []
    for line in text.split("\n"):
        relinked = LINK.sub(relink, line)
        if relinked.strip() or not line.strip():
            lines.append(relinked)
        elif lines and not lines[-1].strip():
            lines.pop()  # a line that was one picture goes with the blank line before it
    return lines


def main():
    args = sys.argv[1:]
    windows = args[:1] == ["--windows"]
    source, dest, *pairs = args[1:] if windows else args
    carried = dict(pair.split("=", 1) for pair in pairs)
    with open(source, encoding="utf-8") as f:
        lines = shipped_lines(f.read(), carried)
    text = ("\r\n" if windows else "\n").join(lines)
    mark = "\ufeff" if windows and not text.isascii() else ""
    with open(dest, "w", encoding="utf-8", newline="") as f:
        f.write(mark + text)


if __name__ == "__main__":
    main()
