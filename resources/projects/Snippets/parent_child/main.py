# A child is placed from its parent and moves, turns and goes with it.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.03, 0.03, 0.1)))
    ship = world.spawn(name="ship", x=160, y=90,
                       shape=Triangle(-10, 8, 0, -12, 10, 8, fill=(0.6, 0.8, 1)))
    world.spawn(name="flame", parent=ship, y=12, layer=127,
                shape=Triangle(-5, -2, 0, 8, 5, -2, fill=(1, 0.6, 0.2)))


def update():
    ship = world.get("ship")
    ship.x = 160 + 100 * math.cos(time.t)
    ship.y = 90 + 50 * math.sin(time.t)
    ship.rotation = math.degrees(time.t) + 180
    world.get("flame").scale = 0.7 + 0.4 * (time.frame % 4) / 3
