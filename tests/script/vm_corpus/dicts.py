# Dicts: building, lookup with defaults, insertion order, methods, deletion and iteration.
d = {"b": 2, "a": 1}
d["c"] = 3
d["b"] = 20
print(d, len(d), d["a"], d.get("z"), d.get("z", 0), "a" in d, "z" not in d)
print(list(d.keys()), list(d.values()), list(d.items()))
for k in d:
    print(k, d[k])
for k, v in d.items():
    print(k + "=" + str(v))
print(d.pop("a"), d.pop("missing", "none"), d)
print(d.setdefault("c", 0), d.setdefault("n", 5), d)
d.update({"x": 1, "c": 30})
print(d)
del d["x"]
print(d, sorted(d), sorted(d.items()))
counts = {}
for ch in "mississippi":
    counts[ch] = counts.get(ch, 0) + 1
print(counts)
squares = {n: n * n for n in range(5)}
print(squares, {v: k for k, v in squares.items() if v > 3})
nested = {"list": [1, 2], "dict": {"k": (1, 2)}}
nested["list"].append(3)
print(nested, nested["dict"]["k"][1])
print(dict(a=1, b=2), dict([("x", 1), ("y", 2)]), {1: "int", 1.5: "float", "s": "str", (1, 2): "tuple"})
c = d.copy()
c.clear()
print(c, d == d.copy(), {} == dict())
