# Sorting records by tuple keys: a high-score table of tuples, sprites in
# draw order by (layer, y, id), and a plain sort of tuples.
def run():
    seed = 99
    scores = []
    for i in range(4000):
        seed = (seed * 1103515245 + 12345) % 2147483648
        scores.append(("p" + str(i % 300), seed % 10000, i))
    table = sorted(scores, key=lambda r: (-r[1], r[0]))
    sprites = []
    for i in range(4000):
        sprites.append({"layer": i % 4, "y": (i * 37) % 480, "id": i})
    sprites.sort(key=lambda s: (s["layer"], s["y"], s["id"]))
    ranked = sorted([(r[0], r[1]) for r in scores])
    top = [name for name, score, when in table[:5]]
    return top, table[-1], sprites[0]["id"], sprites[-1]["id"], ranked[:2]
