# Control flow: if/elif/else, while with break and continue, for with else, nested loops and pass.
def classify(n):
    if n < 0:
        return "negative"
    elif n == 0:
        return "zero"
    elif n < 10:
        return "small"
    else:
        return "large"
for n in [-5, 0, 3, 42]:
    print(n, classify(n))
i = 0
total = 0
while True:
    i += 1
    if i % 3 == 0:
        continue
    if i > 10:
        break
    total += i
print(i, total)
for n in range(2, 20):
    for d in range(2, n):
        if n % d == 0:
            break
    else:
        print(n, "is prime")
count = 0
while count < 3:
    count += 1
else:
    print("while ended at", count)
for x in range(3):
    pass
print(x)
collatz = 27
steps = 0
while collatz != 1:
    collatz = collatz // 2 if collatz % 2 == 0 else 3 * collatz + 1
    steps += 1
print("steps", steps)
for a in range(3):
    for b in range(3):
        if b > a:
            break
        print(a, b, end=" ")
print()
print(1, 2, 3, sep="-")
print("a", "b", sep="", end="!\n")
