# Deep recursion: Ackermann's function and Takeuchi's, all calls and returns.
def ack(m, n):
    if m == 0:
        return n + 1
    if n == 0:
        return ack(m - 1, 1)
    return ack(m - 1, ack(m, n - 1))

def tak(x, y, z):
    if y >= x:
        return z
    return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))

def run():
    total = 0
    for i in range(10):
        total += ack(2, 36 + i % 5)
    return total, tak(18, 12, 6)
