# Sorting 100,000 items with a key function, and then the tuples they make.
seed = 12345
items = []
for i in range(100000):
    seed = (seed * 1103515245 + 12345) % 2147483648
    items.append(seed % 1000000)

def run():
    by_digit = sorted(items, key=lambda v: v % 1000)
    pairs = sorted(items, key=lambda v: (v % 10, -v))
    return by_digit[0], by_digit[-1], pairs[0], pairs[-1]
