# Many small vector helpers called with keyword arguments, as a game's
# movement and steering code calls them every frame.
def add(ax, ay, bx=0.0, by=0.0):
    return ax + bx, ay + by

def scale(x, y, k=1.0):
    return x * k, y * k

def length2(x, y):
    return x * x + y * y

def limit(x, y, most=4.0):
    if length2(x, y) > most * most:
        return scale(x, y, k=0.5)
    return x, y

def steer(px, py, tx, ty, speed=1.0, dt=0.016):
    dx, dy = add(tx, ty, bx=-px, by=-py)
    dx, dy = limit(dx, dy, most=speed * 10.0)
    return scale(dx, dy, k=speed * dt)

def run():
    px = 0.0
    py = 0.0
    total = 0.0
    for i in range(8000):
        sx, sy = steer(px, py, tx=float(i % 50), ty=float(i % 30), speed=2.0)
        px, py = add(px, py, bx=sx, by=sy)
        total += length2(x=sx, y=sy)
    return round(px, 6), round(py, 6), round(total, 6)
