# draw is drawn over the world: right for a bar that floats above a hero.

health = 10


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.15, 0.2, 0.15)))
    world.spawn(name="hero", x=150, y=100, shape=Rect(20, 28, fill=(0.9, 0.4, 0.4)))


def update():
    global health
    if time.frame % 20 == 0:
        health = health - 1 if health > 0 else 10
    hero = world.get("hero")
    hero.x = 150 + 80 * math.sin(time.t)
    draw.rect(hero.x - 5, hero.y - 10, 30, 5, stroke=(1, 1, 1))
    draw.rect(hero.x - 5, hero.y - 10, 3 * health, 5, fill=(0.3, 0.9, 0.4))
