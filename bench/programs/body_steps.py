# A float loop over two lists: 100 positions and velocities stepped 20,000
# times with gravity, drag and a bounce off the walls.
def run():
    n = 100
    pos = [i * 1.5 for i in range(n)]
    vel = [(i % 9 - 4) * 0.25 for i in range(n)]
    for step in range(20000):
        for i in range(n):
            v = vel[i] * 0.999 - 0.01
            p = pos[i] + v * 0.016
            if p < 0.0 or p > 150.0:
                v = -v
                p = pos[i]
            vel[i] = v
            pos[i] = p
    return round(sum(pos), 6), round(sum(vel), 6)
