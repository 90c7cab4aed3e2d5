# Slices of step 1 and of other steps over ASCII and non-ASCII strs, short and long, lists and tuples: every bound inside, outside, negative, missing or a bool.
texts = ["", "a", "hello world", "héllo wörld €", "aé€𝄞" * 40, "plain ascii " * 20]
bounds = [None, 0, 1, 3, -1, -3, 7, 100, -100, True, False]
for text in texts:
    seen = []
    for lo in bounds:
        for hi in bounds:
            seen.append(text[lo:hi])
            seen.append(text[lo:hi:1])
    print(len(text), len(seen), sum(len(s) for s in seen), seen[5:9], seen[-4:])
    print(text[2:][:5], text[:-2][-5:], text[::2][:6], text[::-1][:4], text[1:9:3])
items = list(range(30))
shapes = [items, tuple(items), [], (), ["x"], [[1], "é", 2.5, None]]
for shape in shapes:
    cut = []
    for lo in bounds:
        for hi in bounds:
            cut.append(list(shape[lo:hi]))
            cut.append(list(shape[lo:hi:1]))
    print(len(cut), sum(len(c) for c in cut), cut[3:6], cut[-3:], list(shape[::3]), list(shape[5:1:-1]))
grid = [[r * 10 + c for c in range(10)] for r in range(10)]
inner = [row[1:-1] for row in grid[1:-1]]
print(len(inner), inner[0], inner[-1][-3:], sum(sum(row) for row in inner))
word = "tokenizer"
print([word[i:] for i in range(0, 12, 3)], [word[:i] for i in range(-12, 12, 5)])
