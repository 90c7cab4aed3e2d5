# Comprehensions: list, dict and set comprehensions with conditions, nested loops, unpacking and conditional expressions.
print([x * x for x in range(10) if x % 2 == 0])
print([(x, y) for x in range(3) for y in range(3) if x != y])
print([c.upper() for c in "abc"], [n if n > 0 else -n for n in [-2, 3, -4]])
print({w: len(w) for w in ["a", "bb", "ccc"]}, sorted({n % 4 for n in range(20)}))
matrix = [[1, 2, 3], [4, 5, 6]]
print([[row[i] for row in matrix] for i in range(3)], [v for row in matrix for v in row])
print([k + str(v) for k, v in {"a": 1, "b": 2}.items()], [i * w for i, w in enumerate([3, 4, 5])])
print(sum([x for x in range(101)]), max([len(w) for w in "to be or not".split()]))
print([x for x in [] if x], [[]], [[y for y in range(x)] for x in range(4)])
