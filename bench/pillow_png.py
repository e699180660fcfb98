"""Pillow's side of bench/png.sh: the same jobs as add header to PNG and
remove header from PNG, written as a user of Pillow would.

  pillow_png.py to-png WIDTH HEIGHT RAW PNG   raw B,G,R,A pixels -> PNG (Pillow's defaults)
  pillow_png.py to-raw PNG RAW                PNG -> raw B,G,R,A pixels (RGB: fourth byte 00)
"""
import sys

from PIL import Image

Image.MAX_IMAGE_PIXELS = None  # the bench's pictures are large on purpose


def to_png(width, height, raw, png):
    with open(raw, "rb") as f:
        pixels = f.read()
    Image.frombuffer("RGBA", (width, height), pixels, "raw", "BGRA", 0, 1).save(png)


def to_raw(png, raw):
    with Image.open(png) as picture:
        mode = "BGRA" if picture.mode == "RGBA" else "BGRX"
        pixels = picture.tobytes("raw", mode)
    with open(raw, "wb") as f:
        f.write(pixels)


if __name__ == "__main__":
    if sys.argv[1] == "to-png":
        to_png(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5])
    else:
        to_raw(sys.argv[2], sys.argv[3])
