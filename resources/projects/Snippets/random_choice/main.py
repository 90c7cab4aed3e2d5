# random.choice(list) picks one of its items: confetti in the party's colours.

COLOURS = [(1, 0.3, 0.4), (1, 0.8, 0.2), (0.3, 0.8, 1), (0.5, 1, 0.5), (0.9, 0.5, 1)]


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.12, 0.1, 0.18)))


def update():
    x = random.randint(0, 316)
    world.spawn(x=x, y=-4, shape=Rect(4, 4, fill=random.choice(COLOURS)),
                Bit={'fall': random.uniform(1, 3)})
    for bit in world.all('Bit'):
        bit.y += bit.Bit.fall
        bit.rotation += 5
        if bit.y > 180:
            world.destroy(bit)
