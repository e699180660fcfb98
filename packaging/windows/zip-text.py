#!/usr/bin/env python3
"""Makes a text of the Windows zip from a Markdown file of the project.

    zip-text.py SOURCE DEST [PATH=ZIPPATH ...]

Each PATH=ZIPPATH names a file of the project that the zip carries, and
where: a link to PATH then points to ZIPPATH. Every other relative link
would be dead in the zip: a picture is left out, and a link keeps its text
alone. Lines end in CRLF, which Notepad shows; a text with any character
beyond ASCII starts with a UTF-8 byte order mark, without which Notepad of
older Windows 10 takes it for the system's code page.
"""
import re
import sys

# [text](target) and ![alt](target); a target has no blank or parenthesis.
LINK = re.compile(r"(!?)\[([^\]]*)\]\(([^()\s]*)\)")
# Targets that are no file of the project.
ELSEWHERE = re.compile(r"^(#|[a-zA-Z][a-zA-Z0-9+.-]*:)")


def zip_text(text, carried):
    def relink(match):
        picture, label, target = match.groups()
        if ELSEWHERE.match(target):
            return match.group(0)
        path, anchor, fragment = target.partition("#")
        if path in carried:
            if label == path:
                label = carried[path]  # a link that shows its file's name shows the zip's
            return f"{picture}[{label}]({carried[path]}{anchor}{fragment})"
        return "" if picture else label

    lines = []
    for line in text.split("\n"):
        relinked = LINK.sub(relink, line)
        if relinked.strip() or not line.strip():
            lines.append(relinked)
        elif lines and not lines[-1].strip():
            lines.pop()  # a line that was one picture goes with the blank line before it
    return "\r\n".join(lines)


def main():
    source, dest, *pairs = sys.argv[1:]
    carried = dict(pair.split("=", 1) for pair in pairs)
    with open(source, encoding="utf-8") as f:
        text = zip_text(f.read(), carried)
    mark = "" if text.isascii() else "\ufeff"
    with open(dest, "w", encoding="utf-8", newline="") as f:
        f.write(mark + text)


if __name__ == "__main__":
    main()
