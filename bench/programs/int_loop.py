# Integer arithmetic in a while loop and a for loop over a range.
def run():
    total = 0
    i = 0
    while i < 100000:
        total += (i * 7 + 3) % 11 - i // 13
        i += 1
    for j in range(100000):
        if j & 1:
            total ^= j
        else:
            total -= j >> 2
    return total
