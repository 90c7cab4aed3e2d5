# Walks over ranges near the ends of the 64-bit ints, with big and negative
# steps, in for loops, comprehensions and list().
BIG = 9223372036854775807
SMALL = -BIG - 1

def walk(r):
    out = []
    for x in r:
        out.append(x)
    return out

print(walk(range(BIG - 3, BIG)))
print(walk(range(SMALL + 3, SMALL, -1)))
print(walk(range(SMALL, BIG, 2 ** 62)))
print(walk(range(BIG, SMALL, -(2 ** 62))))
print(walk(range(SMALL, BIG, BIG)))
print(walk(range(BIG, SMALL, SMALL)))
print([x for x in range(BIG - 10, BIG, 3)], list(range(SMALL, SMALL + 7, 2)))
print(walk(range(5, 0, -2)), walk(range(0, 5, 7)), walk(range(3, 3)), walk(range(-3, 3, 2)))
total = 0
for i in range(SMALL, SMALL + 5):
    total += i - SMALL
print(total, len(range(SMALL, BIG, 3)))
def first(r, n):
    out = []
    for x in r:
        if len(out) == n:
            break
        out.append(x)
    return out

WHOLE = range(SMALL, BIG)
print(first(WHOLE, 3), first(range(BIG, SMALL, -1), 3), first(range(SMALL, BIG, 7), 2))
print(WHOLE[0], WHOLE[-1], WHOLE[BIG - 1], range(BIG, SMALL, -3)[-1], range(SMALL, BIG, 3)[-1])
print(len(range(SMALL, BIG, 3)), len(range(BIG, SMALL, -5)), len(range(-1, SMALL, -1)), len(range(BIG, 0, -1)))
print(BIG - 1 in WHOLE, BIG in WHOLE, SMALL in range(SMALL, 0, 5), SMALL + 5 in range(SMALL, 0, 5))
print(walk(range(10, -10, -7)), walk(range(-10, 10, 7)), walk(range(0, -5)), walk(range(3, 4, BIG)))
print(walk(range(BIG - 1, BIG, BIG)), walk(range(SMALL + 1, SMALL, SMALL)), walk(range(-1, SMALL, SMALL)))
print([x * 2 for x in range(-4, 4, 3)], [x for x in range(4, -4, -3)], sum(range(BIG - 2, BIG, 3)), [x - SMALL for x in range(SMALL, SMALL + 9, 4)])
