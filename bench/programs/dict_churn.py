# Dicts: inserting, reading, updating and deleting int and str keys.
def run():
    counts = {}
    for i in range(40000):
        key = i % 997
        counts[key] = counts.get(key, 0) + i
    names = {}
    for i in range(10000):
        names["k" + str(i % 500)] = i
    total = 0
    for k in counts:
        total += counts[k]
    for i in range(0, 997, 3):
        del counts[i]
    for k, v in names.items():
        if k in names:
            total += v
    return total, len(counts), len(names)
