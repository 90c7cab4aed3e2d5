# world.near(x, y, distance, ...) finds the entities close to a point.

GREY = Circle(5, fill=(0.45, 0.45, 0.5))
GOLD = Circle(5, fill=(1, 0.85, 0.2))


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.14, 0.1)))
    for i in range(12):
        world.spawn(x=20 + i * 26, y=60 + (i % 3) * 30, shape=GREY, Coin=True)
    world.spawn(name="seeker", x=0, y=90, shape=Circle(36, stroke=(1, 1, 1), segments=32))


def update():
    seeker = world.get("seeker")
    seeker.x = 160 + 140 * math.sin(time.t)
    for coin in world.all('Coin'):
        coin.shape = GREY
    for coin in world.near(seeker.x, seeker.y, 36, 'Coin'):
        coin.shape = GOLD
