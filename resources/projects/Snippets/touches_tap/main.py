# A finger's touch.started (or a click) starts a ripple where it lands.

def ripple(x, y):
    ring = world.spawn(x=x, y=y,
                       shape=Circle(10, stroke=(0.6, 0.9, 1), stroke_width=2, segments=24),
                       Ripple={'age': 0})
    ring.tween("sx", "sy", to=4, duration=1, ease="out_quad")


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.05, 0.15, 0.25)))
    world.spawn(x=160, y=8, layer=200, text=Text("Tap or click", align="center"))
    ripple(160, 100)


def update():
    for touch in input.touches:
        if touch.started:
            ripple(touch.pos.x, touch.pos.y)
    if input.mouse.left.pressed:
        ripple(input.mouse.pos.x, input.mouse.pos.y)
    if time.frame % 40 == 0:
        ripple(random.randint(40, 280), random.randint(40, 150))
    for ring in world.all('Ripple'):
        ring.Ripple.age += 1
        if ring.Ripple.age > time.fps:
            world.destroy(ring)
