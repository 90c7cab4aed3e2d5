# The demo of Health and Damage: the arrow keys walk the hero; each spike
# it touches costs a hit point, and the heart gives one back.

hero = None


def start():
    global hero
    world.spawn(x=0, y=0, layer=0, shape=Rect(320, 180, fill=(0.16, 0.14, 0.22)))
    world.spawn(x=0, y=132, layer=1, shape=Rect(320, 48, fill=(0.3, 0.26, 0.36)))
    for i in range(3):
        world.spawn(x=90 + i * 60, y=112, layer=10, shape=Triangle(0, 20, 8, 0, 16, 20, fill=(0.8, 0.8, 0.85)),
                    Spike=True)
    world.spawn(x=280, y=116, layer=10, shape=Circle(5, fill=(0.95, 0.3, 0.4)), Heart=True)
    hero = world.spawn(name="hero", x=30, y=120, layer=20, shape=Rect(10, 12, fill=(0.4, 0.8, 0.95)))
    health.give(hero, 4)
    world.spawn(name="label", x=8, y=8, layer=30, text=Text("4"))


def update():
    if input.keyboard.right.down:
        hero.x += 60 * time.dt
    if input.keyboard.left.down:
        hero.x -= 60 * time.dt
    for spike in world.all('Spike'):
        if abs(spike.x + 8 - (hero.x + 5)) < 10:
            health.damage(hero)
    for heart in world.all('Heart'):
        if abs(heart.x - (hero.x + 5)) < 8:
            health.heal(hero, 2)
            world.destroy(heart)
    world.get("label").text.content = "Health " + str(health.points(hero))
