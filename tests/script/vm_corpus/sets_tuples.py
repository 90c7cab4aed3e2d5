# Sets and tuples: building, set algebra, membership, tuple packing, unpacking, swapping and nesting.
s = {3, 1, 2}
s.add(4)
s.add(1)
s.discard(10)
s.remove(3)
print(sorted(s), len(s), 2 in s, 3 in s)
a = {1, 2, 3, 4}
b = {3, 4, 5}
print(sorted(a | b), sorted(a & b), sorted(a - b), sorted(a ^ b), a <= a, {1} < a, a == {4, 3, 2, 1})
print(sorted(a.union(b)), sorted(a.intersection(b)), sorted(a.difference(b)), {1, 2}.issubset(a))
print(sorted(set("hello")), set() == set(), len(set([1, 1, 2])), sorted({x % 3 for x in range(10)}))
t = (1, "two", 3)
print(t, t[1], t[-1], list(t[1:]), len(t), t + (4,), t * 2, (5,), ())
x, y, z = t
print(x, y, z)
x, y = 10, 20
x, y = y, x
print(x, y)
first, (second, third) = 1, (2, 3)
print(first, second, third)
head, *rest = [1, 2, 3, 4]
*init, last = "abcd"
print(head, rest, init, last)
pairs = [(1, "one"), (2, "two")]
for number, word in pairs:
    print(number, word)
print(tuple([1, 2]), tuple("ab"), (1, 2) == (1, 2), (1, 2) < (1, 3), t.index("two"), (1, 1, 2).count(1))
print({(1, 2): "p"}[(1, 2)])
