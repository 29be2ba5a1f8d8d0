#!/usr/bin/python3
# Writes the small picture fixtures of the probe and decoder tests. Run once; the outputs
# are committed and the tests never run this. Needs python3-pil.
import io, struct
from PIL import Image

def gradient(mode, w, h):
    im = Image.new("RGB", (w, h))
    im.putdata([((x * 255) // max(w - 1, 1), (y * 255) // max(h - 1, 1), 128) for y in range(h) for x in range(w)])
    return im.convert(mode)

def save(name, data):
    open(name, "wb").write(data)

def encode(im, fmt, **kw):
    b = io.BytesIO()
    im.save(b, fmt, **kw)
    return b.getvalue()

rgb = gradient("RGB", 40, 30)
save("baseline_444.jpg", encode(rgb, "JPEG", quality=80, subsampling=0))
save("baseline_420.jpg", encode(rgb, "JPEG", quality=80, subsampling=2))
save("progressive_420.jpg", encode(rgb, "JPEG", quality=80, subsampling=2, progressive=True))
save("progressive_422.jpg", encode(rgb, "JPEG", quality=80, subsampling=1, progressive=True))
save("grey.jpg", encode(rgb.convert("L"), "JPEG", quality=80))
save("cmyk.jpg", encode(rgb.convert("CMYK"), "JPEG", quality=80))

save("rgba.png", encode(gradient("RGBA", 20, 10), "PNG"))
save("grey16.png", encode(Image.new("I;16", (8, 4), 1000), "PNG"))
save("palette.png", encode(rgb.convert("P", palette=Image.ADAPTIVE, colors=16), "PNG"))
pal_t = rgb.convert("P", palette=Image.ADAPTIVE, colors=16)
save("palette_trns.png", encode(pal_t, "PNG", transparency=0))
save("grey.png", encode(rgb.convert("L"), "PNG"))

small = gradient("RGB", 12, 9)
for name, compression in [("none", None), ("lzw", "tiff_lzw"), ("packbits", "packbits"), ("deflate", "tiff_adobe_deflate"), ("jpeg", "jpeg")]:
    kw = {"compression": compression} if compression else {}
    save("tiff_%s.tif" % name, encode(small, "TIFF", **kw))
save("tiff_group4.tif", encode(small.convert("1"), "TIFF", compression="group4"))
save("tiff_group3.tif", encode(small.convert("1"), "TIFF", compression="group3"))

save("lossy.webp", encode(rgb, "WEBP", quality=70))
alpha = gradient("RGBA", 20, 10)
alpha.putalpha(gradient("L", 20, 10))
save("alpha.webp", encode(alpha, "WEBP", lossless=True))
save("rgb24.bmp", encode(small, "BMP"))
save("palette8.bmp", encode(small.convert("P", palette=Image.ADAPTIVE, colors=16), "BMP"))
save("bilevel.bmp", encode(small.convert("1"), "BMP"))

frames = [Image.new("P", (16, 8), i) for i in range(3)]
for i, f in enumerate(frames):
    f.putpalette([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255] + [0] * (256 * 3 - 12))
b = io.BytesIO()
frames[0].save(b, "GIF", save_all=True, append_images=frames[1:], duration=100, loop=0)
save("frames.gif", b.getvalue())

# Hand-made damage.
png = open("rgba.png", "rb").read()
save("truncated_header.png", png[:20])
jpg = open("baseline_420.jpg", "rb").read()
save("truncated_header.jpg", jpg[:10])
# A frame header whose length runs past the end of the data.
save("bad_segment.jpg", b"\xFF\xD8\xFF\xC2\x7F\xFF\x08\x00\x10\x00\x10\x03")
tif = bytearray(open("tiff_none.tif", "rb").read())
tif[4:8] = struct.pack("<I", len(tif) + 100)
save("tiff_offset_past_end.tif", bytes(tif))
save("zero_width.bmp", struct.pack("<2sIHHI", b"BM", 70, 0, 0, 54) + struct.pack("<IiiHHIIiiII", 40, 0, 10, 1, 24, 0, 0, 0, 0, 0, 0) + b"\0" * 16)
save("pnm.ppm", b"P6\n2 2\n255\n" + b"\x10" * 12)
save("icon.ico", b"\x00\x00\x01\x00\x01\x00" + b"\x00" * 40)
# 1000 × 1000 RGBA, one colour: a few bytes on disk, 8,000,000 bytes at its peak.
save("rgba_1000.png", encode(Image.new("RGBA", (1000, 1000), (10, 20, 30, 40)), "PNG"))
