# random.seed(n) starts the numbers from n: the same hills on every run
# until you change SEED.

SEED: tune(0, 99) = 7


def start():
    random.seed(SEED)
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.95, 0.7, 0.5)))
    for i in range(9):
        height = random.randint(30, 110)
        world.spawn(x=i * 40 - 20, y=180, layer=1,
                    shape=Triangle(0, 0, 40, -height, 80, 0, fill=(0.35, 0.25, 0.4)))
    world.spawn(x=6, y=6, layer=200, text=Text("seed " + str(SEED)))
