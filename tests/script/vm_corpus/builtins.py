# Builtins: len, range, sorted with key and reverse, min/max with key, sum, enumerate and zip in for loops, isinstance, abs, conversions.
print(len([1, 2]), len("abc"), len({"a": 1}), len(range(10)), len(()), len({1, 2, 3}))
print(list(range(5)), list(range(2, 8)), list(range(10, 0, -3)), list(range(0)), list(range(1, 10, 4)))
people = [("amy", 31), ("bob", 25), ("cat", 31), ("dan", 19)]
print(sorted(people, key=lambda p: p[1]), sorted(people, key=lambda p: -p[1]))
print(sorted([3, 1, 2], reverse=True), sorted("cab"), sorted(["b", "A", "c"], key=lambda w: w.lower()))
print(min([4, 2, 8]), max([4, 2, 8]), min(3, 1, 2), max("apple", "fig", key=len), min(people, key=lambda p: p[1]))
print(sum([1, 2, 3]), sum([0.5, 0.25]), sum([], 10), sum(range(100)))
for i, name in enumerate(["x", "y", "z"]):
    print(i, name)
for i, name in enumerate(["x", "y"], 1):
    print(i, name)
for a, b in zip([1, 2, 3], "abc"):
    print(a, b)
for a, b, c in zip(range(5), [10, 20], "xyz"):
    print(a, b, c)
print(list(enumerate("ab")), list(zip([1, 2], [3, 4])))
print(isinstance(1, int), isinstance(1.0, float), isinstance("s", str), isinstance([], list), isinstance({}, dict))
print(isinstance(True, int), isinstance(1, float), isinstance((1,), tuple), isinstance(1, (str, int)))
print(str(5), int("12"), float("2.5"), int("-3"), str(-0.5), int(7.9), bool(""), bool("x"))
print(abs(-3), abs(2.5), divmod(17, 5), pow(2, 8), round(3.14159, 3), chr(97), ord("A"))
print(any([0, 0, 1]), all([1, 1, 0]), any([]), all([]), list(reversed([1, 2, 3])))
print(type(1) == int, type("a") == str, str(type(1.5) == float))
print(hex(255), oct(8), bin(5), repr([1, "a"]), repr(None))
