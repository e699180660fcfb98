#!/usr/bin/python3
"""Add header's PNG through real programs: Pillow and ImageMagick read it
as the raw file's pixels, and once they have opened it and saved it again,
remove header gives the raw file back byte for byte (for a picture whose
fourth bytes are all 00, written as RGB, from the raw file beside it).

    png-round-trip.py TARVO-BMP-CLI

Exits 77 (skipped) where Pillow or ImageMagick is missing.
"""

import os
import random
import shutil
import subprocess
import sys
import tempfile

try:
    from PIL import Image
except ImportError:
    print("png-round-trip: no Pillow (python3-pil)")
    sys.exit(77)
if shutil.which("convert") is None:
    print("png-round-trip: no ImageMagick (imagemagick)")
    sys.exit(77)

CLI = os.path.abspath(sys.argv[1])
WIDTH, HEIGHT = 29, 17


def run(*args):
    result = subprocess.run([CLI, *args], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("png-round-trip: %s: %s%s" % (" ".join(args), result.stdout, result.stderr))


def bgra(rgba):
    return bytes(b for i in range(0, len(rgba), 4) for b in (rgba[i + 2], rgba[i + 1], rgba[i], rgba[i + 3]))


def main():
    rng = random.Random(21)
    failures = []
    pictures = {
        "varied": bytes(rng.randrange(256) for _ in range(WIDTH * HEIGHT * 4)),
        "zero": bytes(0 if i % 4 == 3 else rng.randrange(256) for i in range(WIDTH * HEIGHT * 4)),
    }
    savers = {
        "pillow": lambda src, dst: Image.open(src).save(dst),
        "imagemagick": lambda src, dst: subprocess.run(["convert", src, dst], check=True),
    }
    with tempfile.TemporaryDirectory() as work:
        os.chdir(work)
        for name, raw in pictures.items():
            with open(name + ".bin", "wb") as out:
                out.write(raw)
            run("add-header", "--format", "png", "--size", "%dx%d" % (WIDTH, HEIGHT), name + ".bin")
            picture = Image.open(name + ".png")
            rgba = picture.convert("RGBA").tobytes()
            shown = raw if name == "varied" else bytes(255 if i % 4 == 3 else b for i, b in enumerate(raw))
            if bgra(rgba) != shown or picture.mode != ("RGBA" if name == "varied" else "RGB"):
                failures.append("%s: Pillow reads other pixels (mode %s)" % (name, picture.mode))
            for program, save in savers.items():
                saved = "%s-%s" % (name, program)
                save(name + ".png", saved + ".png")
                if name == "zero":
                    shutil.copy(name + ".bin", saved + ".bin")  # the export beside it, for the RGB one
                run("remove-header", saved + ".png")
                with open(saved + ".bin", "rb") as back:
                    if back.read() != raw:
                        failures.append("%s saved again by %s: remove header gives other bytes" % (name, program))
    for failure in failures:
        print("png-round-trip: " + failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
