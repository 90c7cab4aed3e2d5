# random.shuffle(list) mixes a list in place: the cards change places.

order = [0, 1, 2, 3, 4]


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.3, 0.2)))
    for n in order:
        card = world.spawn(x=30 + n * 56, y=60,
                           shape=Rect(40, 56, fill=(0.95, 0.95, 0.9), stroke=(0.2, 0.2, 0.2)),
                           Card={'n': n})
        world.spawn(parent=card, x=20, y=20,
                    text=Text(str(n + 1), align="center", color=(0.7, 0.1, 0.1)))


def update():
    if time.frame % (2 * time.fps) == 0:
        random.shuffle(order)
        for card in world.all('Card'):
            card.tween("x", to=30 + order.index(card.Card.n) * 56, duration=0.5,
                       ease="in_out_quad")
