# Parallel float lists updated in place: bodies on springs, stepped with
# module-level constants, then bounced off the floor.
STIFFNESS = 0.01
DT = 0.1
FLOOR = -2.0

def run():
    n = 1000
    xs = [i * 0.01 for i in range(n)]
    vs = [0.0] * n
    for step in range(40):
        for i in range(n):
            v = vs[i] - STIFFNESS * xs[i]
            vs[i] = v
            xs[i] = xs[i] + v * DT
    for step in range(20):
        for i in range(n):
            vs[i] -= 0.05
            xs[i] += vs[i] * DT
            if xs[i] < FLOOR:
                xs[i] = FLOOR
                vs[i] = -vs[i] * 0.5
    total = 0.0
    for i in range(n):
        total += xs[i] * vs[i]
    return round(total, 6), round(sum(xs), 6)
