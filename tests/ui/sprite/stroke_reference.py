"""Reference rasteriser of the sprite editor's strokes.

Arguments: tool width height path [pixel-perfect]
  tool   pencil, eraser, fill, line, rectangle or circle
  path   the pointer's pixels, "x,y;x,y;...": the press, then the moves
The picture starts as the pattern below; the drawing colour is C, the
background colour (what the eraser leaves) is transparent. Prints one row of
the picture a line: '.' transparent, 'C' the drawing colour, 'a' and 'b' the
pattern's colours.
"""
import sys

A, B, C = "a", "b", "C"


def pattern(w, h):
    # Two colours in bands with a wall of b, so a fill has borders to meet.
    return [[B if x == w // 2 or y == h // 3 else A for x in range(w)] for y in range(h)]


def line(x0, y0, x1, y1):
    dx, dy = abs(x1 - x0), abs(y1 - y0)
    sx = 1 if x0 < x1 else -1
    sy = 1 if y0 < y1 else -1
    err = dx - dy
    out = []
    while True:
        out.append((x0, y0))
        if (x0, y0) == (x1, y1):
            return out
        e2 = 2 * err
        if e2 >= -dy:
            err -= dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def rectangle(x0, y0, x1, y1):
    left, right, top, bottom = min(x0, x1), max(x0, x1), min(y0, y1), max(y0, y1)
    out = []
    for x in range(left, right + 1):
        out += [(x, top), (x, bottom)]
    for y in range(top, bottom + 1):
        out += [(left, y), (right, y)]
    return out


def trunc_half(v):
    # C's integer division truncates toward zero.
    return int(v / 2)


def circle(x0, y0, x1, y1):
    cx, cy = trunc_half(x0 + x1), trunc_half(y0 + y1)
    r = max(abs(x1 - x0) // 2, abs(y1 - y0) // 2)
    if r == 0:
        return [(cx, cy)]
    out = []
    a, b, d = r, 0, 1 - r
    while b <= a:
        for px, py in ((a, b), (b, a)):
            out += [(cx + px, cy + py), (cx - px, cy + py), (cx + px, cy - py), (cx - px, cy - py)]
        if d <= 0:
            d += 2 * b + 3
        else:
            d += 2 * (b - a) + 5
            a -= 1
        b += 1
    return out


def main():
    tool, w, h, path = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    perfect = len(sys.argv) > 5 and sys.argv[5] == "1"
    points = [tuple(int(v) for v in p.split(",")) for p in path.split(";")]
    pic = pattern(w, h)

    def put(p, c):
        x, y = p
        if 0 <= x < w and 0 <= y < h:
            pic[y][x] = c

    def get(p):
        x, y = p
        return pic[y][x] if 0 <= x < w and 0 <= y < h else "."

    start = points[0]
    if tool == "fill":
        target = get(start)
        stack = [start]
        while stack:
            x, y = stack.pop()
            if not (0 <= x < w and 0 <= y < h) or pic[y][x] != target:
                continue
            pic[y][x] = C
            stack += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    elif tool in ("pencil", "eraser") and not (tool == "pencil" and perfect):
        colour = C if tool == "pencil" else "."
        put(start, colour)
        last = start
        for p in points[1:]:
            if p == last:
                continue
            for q in line(*last, *p):
                put(q, colour)
            last = p
    elif tool == "pencil":
        # Pixel-perfect: a pixel that turns an L-shaped corner with the two
        # plotted before it takes the corner's place, and the corner gets
        # back the colour it had.
        put(start, C)
        plotted = [start]  # the pixels plotted, each with the colour under it
        under = {}
        last = start
        for p in points[1:]:
            if p == last:
                continue
            for q in line(*last, *p)[1:]:
                if q == plotted[-1]:
                    continue
                if len(plotted) >= 2:
                    prev, corner = plotted[-2], plotted[-1]
                    ell = (q[0] == corner[0] and corner[1] == prev[1] and q[1] != corner[1] and corner[0] != prev[0]) or \
                          (q[1] == corner[1] and corner[0] == prev[0] and corner[1] != prev[1] and q[0] != corner[0])
                    near = all(abs(u - v) <= 1 for a_, b_ in ((q, prev), (q, corner), (corner, prev)) for u, v in zip(a_, b_))
                    if ell and near:
                        if corner in under:
                            put(corner, under[corner])
                        under[q] = get(q)
                        put(q, C)
                        plotted[-1] = q
                        continue
                under[q] = get(q)
                put(q, C)
                plotted.append(q)
            last = p
    else:
        shape = {"line": line, "rectangle": rectangle, "circle": circle}[tool]
        before = [row[:] for row in pic]
        last = start
        for p in points[1:]:
            if p == last:
                continue
            pic = [row[:] for row in before]
            for q in shape(*start, *p):
                put(q, C)
            last = p
    print("\n".join("".join(row) for row in pic))


main()
