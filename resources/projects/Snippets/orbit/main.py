# x and y from cos and sin: a moon goes round its planet.

RADIUS: tune(20, 80) = 50


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.03, 0.03, 0.1)))
    world.spawn(x=160, y=90, shape=Circle(16, fill=(0.3, 0.6, 1)))
    world.spawn(name="moon", shape=Circle(5, fill=(0.9, 0.9, 0.85)))


def update():
    moon = world.get("moon")
    moon.x = 160 + RADIUS * math.cos(time.t * 2)
    moon.y = 90 + RADIUS * math.sin(time.t * 2)
