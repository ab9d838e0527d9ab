# Decodes GIF files with PIL for the viewer tests. For every file named on the
# command line writes <file>.pil: width, height and palette length (32-bit
# little-endian each), the palette bytes, then one palette index per pixel.
import struct
import sys

from PIL import Image

for path in sys.argv[1:]:
    with Image.open(path) as image:
        image.load()
        if image.mode != "P":
            sys.exit(f"{path}: decoded as mode {image.mode}, not P")
        palette = bytes(image.getpalette())
        with open(path + ".pil", "wb") as out:
            out.write(struct.pack("<III", image.width, image.height, len(palette)))
            out.write(palette)
            out.write(image.tobytes())
