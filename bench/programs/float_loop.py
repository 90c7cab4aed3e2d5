# Float arithmetic: a numeric integration and a damped spring stepped many times.
def run():
    n = 100000
    step = 1.0 / n
    area = 0.0
    for i in range(n):
        x = (i + 0.5) * step
        area += 4.0 / (1.0 + x * x)
    pos = 1.0
    vel = 0.0
    for i in range(50000):
        acc = -9.0 * pos - 0.001 * vel
        vel += acc * 0.01
        pos += vel * 0.01
    return [round(area * step, 9), round(pos * 1000.0, 6)]
