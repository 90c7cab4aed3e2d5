# Triangle(x1, y1, x2, y2, x3, y3) measures its corners from the entity.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.55, 0.7, 0.9)))
    for i in range(6):
        hill = Triangle(0, 0, 40, -60 - (i % 2) * 20, 80, 0, fill=(0.3, 0.35, 0.5))
        world.spawn(x=i * 60 - 20, y=180, layer=1, shape=hill)
    world.spawn(name="ship", x=150, y=50,
                shape=Triangle(0, 12, 10, 0, 20, 12, fill=(1, 0.5, 0.3)))


def update():
    ship = world.get("ship")
    ship.x = 150 + 100 * math.sin(time.t)
    ship.rotation = 15 * math.cos(time.t)
