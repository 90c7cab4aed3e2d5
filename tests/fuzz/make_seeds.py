#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets from the test sources and
fixtures, and small archives, pictures, engine files and sounds made here
(the verifier's seeds, compiled functions, are kept as they are). Rerun
after adding fixtures: python3 tests/fuzz/make_seeds.py"""
import io
import os
import shutil
import struct
import wave
import zipfile
import zlib

here = os.path.dirname(os.path.abspath(__file__))
tests = os.path.dirname(here)
corpus = os.path.join(here, "corpus")


def target(name):
    path = os.path.join(corpus, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def write(directory, name, data):
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def files(directory, suffixes):
    out = []
    for root, _, names in os.walk(directory):
        for n in sorted(names):
            if n.endswith(suffixes):
                out.append(os.path.join(root, n))
    return sorted(out)


def script_sources():
    sources = files(os.path.join(tests, "script", "corpus"), (".py",))
    sources += files(os.path.join(tests, "script", "golden"), (".ks",))
    return [(os.path.relpath(p, tests).replace(os.sep, "_"), read(p)) for p in sources]


def scripts():
    # The script corpus itself is read in place (fuzz_script_*.seeds); only
    # packages made of two modules are written here.
    package = target("script_package")
    util = b"SPEED = 3\n\ndef clamp(v, lo, hi):\n    return max(lo, min(v, hi))\n"
    game = (b"import util\nfrom util import clamp\n\ndef start():\n    x = clamp(util.SPEED * 2, 0, 5)\n"
            b"    print(f'{x}')\n")
    write(package, "import_util", game + b"\0" + util)


def json_seeds():
    texts = [read(p) for p in files(tests, (".json",))]
    texts += [b'{"a": [1, 2.5e-3, -0.0, true, false, null], "b": {"\\u00e9": "x\\ny"}}',
              b'[[[[[]]]], {}, "\\ud83d\\ude00", 1e308, -1e-308, 123456789012345678]',
              b'  "plain"  ', b"{'lenient': 1,}", b"[1,2] trailing"]
    for reader in ("json_lenient", "json_strict", "json_document"):
        d = target(reader)
        for i, t in enumerate(texts):
            write(d, "seed%02d.json" % i, t)


def zips():
    d = target("unzip")
    for i, (method, names) in enumerate([(zipfile.ZIP_STORED, ["a.txt", "dir/", "dir/b.bin"]),
                                         (zipfile.ZIP_DEFLATED, ["pack.json", "img/x.png"]),
                                         (zipfile.ZIP_STORED, [])]):
        buffer = io.BytesIO()
        with zipfile.ZipFile(buffer, "w", method) as z:
            for n in names:
                z.writestr(n, b"" if n.endswith("/") else (n.encode() * 20))
        write(d, "archive%d.zip" % i, buffer.getvalue())
    d = target("zip_roundtrip")
    def entry(name, data):
        return bytes([len(name)]) + name + struct.pack("<H", len(data)) + data
    write(d, "two", entry(b"a.txt", b"hello") + entry(b"sub/b.bin", bytes(range(40))))
    write(d, "empty_file", entry(b"e", b""))
    write(d, "utf8", entry("caf\u00e9/\u00fc.txt".encode(), b"x" * 300))


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, depth, colour, rows, extra=b""):
    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0))
            + extra + png_chunk(b"IDAT", zlib.compress(raw)) + png_chunk(b"IEND", b""))


def pngs():
    d = target("png")
    write(d, "rgba2x2.png", png(2, 2, 8, 6, [b"\xff\0\0\xff\0\xff\0\x80", b"\0\0\xff\0\xff\xff\xff\xff"]))
    write(d, "grey4x1.png", png(4, 1, 8, 0, [b"\x00\x40\x80\xff"]))
    write(d, "rgb1x3.png", png(1, 3, 8, 2, [b"\x10\x20\x30"] * 3))
    write(d, "palette2x2.png", png(2, 2, 8, 3, [b"\0\1", b"\1\0"],
                                   png_chunk(b"PLTE", b"\xff\0\0\0\0\xff") + png_chunk(b"tRNS", b"\x80")))
    write(d, "grey16_3x2.png", png(3, 2, 16, 4, [bytes(12), bytes(range(12))]))
    write(d, "bits1_9x1.png", png(9, 1, 1, 0, [b"\xa5\x80"]))


def texts():
    d = target("markdown")
    markdown = [read(p) for p in files(tests, (".md",))]
    markdown.append(b"# Title\n\nSome *em* and **strong** ~~gone~~ `code` [link](http://a/b) "
                    b"![pic](x.png)\n\n- one\n  - two\n1. first\n\n```ks\nx = 1\n```\n\n"
                    b"| a | b |\n|:-|-:|\n| 1 | 2 |\n\n---\n> quote\n")
    for i, t in enumerate(markdown):
        write(d, "doc%02d.md" % i, t)
    d = target("line_diff")
    write(d, "edit", b"a\nb\nc\nd\ne\n\0a\nB\nc\nd\ne\nf\n")
    write(d, "crlf", b"one\r\ntwo\r\n\0one\ntwo\nthree")
    sources = script_sources()
    write(d, "sources", sources[0][1] + b"\0" + sources[1][1])


def engine_files():
    d = target("stored_values")
    for i, t in enumerate([b'{"score":{"t":"i","v":12.9},"name":{"t":"s","v":"a\\"b\\n\\\\"},"ok":{"t":"b","v":true}}',
                           b'{"x":{"v":2.5,"t":"f"},"big":{"t":"f","v":1e+999},"neg":{"t":"f","v":-0}}',
                           b' \n{ "": {"t":"i","v":1}, "k" : { "t" : "i" , "v" : -9223372036854775808 } ,"k":{"t":"q"}}',
                           b'{"cut":{"t":"s","v":"caf\xc3\xa9 \xff',
                           b'{"a":{"t":"i","v":1},"stop":{"t":"b","v":nope},"b":{"t":"i","v":2}}',
                           b'[]']):
        write(d, "seed%02d.json" % i, t)
    d = target("font_json")
    write(d, "small.font.json",
          b'{"name":"Pixel \\"5\\"","source":"pixel.png","size":8,"lineHeight":10,"baseline":7,'
          b'"atlasWidth":128,"atlasHeight":64,"glyphs":{"65":{"x":0,"y":0,"w":5,"h":7,"xoff":0,"yoff":1,"advance":6},'
          b'"233":{"x":6,"y":0,"w":5,"h":9,"xoff":0,"yoff":-1,"advance":6}}}')
    write(d, "odd.font.json",
          b' {"extra":[1,{"glyphs":{}}],"size":70000.9,"name":"\\u00e9\\ud83d\\ude00\\ud800","glyphs":'
          b'{"x":{"w":1},"32":[1],"4294967295":{"advance":-3,"w":1e3},"10":{"h":2}},"baseline":-1e99')
    write(d, "not_object.font.json", b'["size", 8]')
    d = target("font_document")
    for name in sorted(os.listdir(os.path.join(corpus, "font_json"))):
        write(d, name, read(os.path.join(corpus, "font_json", name)))
    write(d, "with_atlas.bin", b'{"name":"a","characters":["hangul","ascii"],"keep":{"x":[]},"glyphs":{"65":'
          b'{"x":1,"y":1,"w":2,"h":2,"advance":3}}}\0' + png(4, 4, 8, 6, [b"\xff" * 16] * 4))


def tiny_font(names):
    """A TrueType font of a few square glyphs, made with fontTools when it is there."""
    try:
        from fontTools.fontBuilder import FontBuilder
        from fontTools.pens.ttGlyphPen import TTGlyphPen
    except ImportError:
        return None
    fb = FontBuilder(64, isTTF=True)
    order = [".notdef"] + names
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({ord(n) if len(n) == 1 else 32: n for n in names})
    glyphs = {}
    for i, n in enumerate(order):
        pen = TTGlyphPen(None)
        if n != "space":
            pen.moveTo((4, 0)); pen.lineTo((4, 40 + i)); pen.lineTo((30, 40 + i)); pen.lineTo((30, 0)); pen.closePath()
        glyphs[n] = pen.glyph()
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({n: (36, 4) for n in order})
    fb.setupHorizontalHeader(ascent=52, descent=-12)
    fb.setupNameTable({"familyName": "Tiny", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=52, usWinAscent=52, usWinDescent=12)
    fb.setupPost()
    out = io.BytesIO()
    fb.save(out)
    return out.getvalue()


def fonts():
    d = target("truetype")
    font = tiny_font(["A", "B", "space"])
    if font:
        write(d, "tiny.ttf", font)
        write(d, "cut.ttf", font[: len(font) // 2])
    write(d, "junk.ttf", b"\x00\x01\x00\x00" + b"\x00" * 8)
    write(d, "otto.otf", b"OTTO\x00\x01")
    d = target("import")
    if font:
        write(d, "font.bin", b"Tiny.TTF\0" + font)
    write(d, "png.bin", b"C:\\p\\a:b.PNG\0" + png(2, 2, 8, 6, [b"\x01" * 8] * 2))
    write(d, "wav.bin", b"voice.wav\0RIFF\x04\x00\x00\x00WAVE")
    write(d, "s3m.bin", b"t.s3m\0" + b"\x00" * 44 + b"SCRM")
    write(d, "mp3.bin", b"song.mp3\0ID3")
    write(d, "jpg.bin", b"..photo.JPG\0\xff\xd8\xff")
    write(d, "text.bin", b"notes.md\0# hi")
    d = target("tilemap_document")
    for name in sorted(os.listdir(os.path.join(corpus, "tilemap_file"))):
        write(d, name, read(os.path.join(corpus, "tilemap_file", name)))
    write(d, "extras.tilemap", b'{"rows":2,"columns":2,"Zeta":1,"author" : {"x" : [1, 2]},"things":[{"name":"a",'
          b'"row":2,"column":3,"props":{"hp":5}},{"name":"b","row":2,"column":3}],"kinds":5}')


def riff(chunks):
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def riff_chunk(kind, data):
    return kind + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def wav_format(tag, channels, rate, bits):
    return riff_chunk(b"fmt ", struct.pack("<HHIIHH", tag, channels, rate, rate * channels * bits // 8,
                                           channels * bits // 8, bits))


def sounds():
    d = target("wav")
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(22050)
        w.writeframes(struct.pack("<8h", 0, -32768, 32767, 1000, -1000, 5, 6, 7))
    write(d, "stereo16.wav", buffer.getvalue())
    write(d, "mono24_list.wav", riff(riff_chunk(b"LIST", b"abc") + wav_format(1, 1, 44100, 24)
                                     + riff_chunk(b"data", b"\0\0\x80\xff\xff\x7f\x01\x02\x03")))
    write(d, "float_stereo.wav", riff(wav_format(3, 2, 8000, 32) + riff_chunk(b"data", struct.pack("<5f", 0.5, -1, 1, 0.25, 2))))
    write(d, "pcm32_three.wav", riff(wav_format(1, 3, 8000, 32) + riff_chunk(b"data", struct.pack("<3i", 1 << 30, -1, 7))))
    write(d, "data_cut.wav", riff(wav_format(1, 1, 8000, 16)) + b"data" + struct.pack("<I", 1000) + b"abcd")
    write(d, "extensible.wav", riff(wav_format(0xFFFE, 1, 8000, 16) + riff_chunk(b"data", b"\1\2")))


scripts()
json_seeds()
zips()
pngs()
texts()
engine_files()
sounds()
fonts()
