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
