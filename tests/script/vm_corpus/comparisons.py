# Comparisons: chained comparisons, comparisons across types, identity and membership, truth of values.
a, b, c = 1, 2, 3
print(a < b < c, a < b > c, a == 1 == True, 1 < 2 <= 2 < 3, 3 > 2 > 1 > 0)
print("abc" < "abd", "Z" < "a", [1, 2] < [1, 3], [1, 2] < [1, 2, 0], (1, "b") > (1, "a"))
print(1 == 1.0, "1" == 1, None == None, None is None, [] == [], {} == {})
print(3 in [1, 2, 3], "x" not in "xyz", 2 in {1: "a", 2: "b"}, "ell" in "hello", 4 in {1, 2})
for v in [0, 1, -1, 0.0, 2.5, "", "a", [], [0], {}, {"k": 1}, None, True, False, (), (0,)]:
    print(repr(v), bool(v), "yes" if v else "no")
print(1 and 2, 0 and 2, 1 or 2, 0 or "", None or [1], "" or "fallback")
print(max(3, 7, 5) == 7 and min([4, 2, 8]) == 2)
print(1 != 2, not (1 == 2), 2 >= 1 >= 1)
