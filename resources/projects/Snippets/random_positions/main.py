# random.randint(a, b) gives a whole number from a to b: stars in random places.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.02, 0.02, 0.08)))
    for i in range(40):
        world.spawn(x=random.randint(0, 319), y=random.randint(0, 179),
                    shape=Circle(1, fill=(1, 1, 0.9)), Star=True)


def update():
    if time.frame % 5 == 0:
        stars = world.all('Star')
        star = random.choice(stars)
        star.x = random.randint(0, 319)
        star.y = random.randint(0, 179)
        star.scale = random.uniform(1, 3)
