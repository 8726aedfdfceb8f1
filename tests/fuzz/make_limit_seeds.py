#!/usr/bin/env python3
"""Writes the picture decoder's seeds at its size limit of 64 Mi pixels.

Each is small-baseline.jpg with another size in its frame header: exactly the limit, and one
pixel over it (8065 x 8321 is 2^26 + 1), wide and tall. Their scan data runs out early and
libjpeg fills the rest with grey, so the one at the limit is decoded whole: one seed of that
size is enough, each run of it takes a second or more.

Usage: tests/fuzz/make_limit_seeds.py   (from anywhere; writes into corpus/jpeg_decoder)
"""

import pathlib

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus" / "jpeg_decoder"
SEEDS = {
    "limit-16384x4096.jpg": (16384, 4096),
    "over-limit-8321x8065.jpg": (8321, 8065),
    "over-limit-8065x8321.jpg": (8065, 8321),
}


def with_size(jpeg, width, height):
    frame = jpeg.index(b"\xff\xc0")
    # Marker (2 bytes), length (2), precision (1), then height and width, big-endian.
    size = height.to_bytes(2, "big") + width.to_bytes(2, "big")
    return jpeg[: frame + 5] + size + jpeg[frame + 9 :]


def main():
    base = (CORPUS / "small-baseline.jpg").read_bytes()
    for name, (width, height) in SEEDS.items():
        (CORPUS / name).write_bytes(with_size(base, width, height))


if __name__ == "__main__":
    main()
