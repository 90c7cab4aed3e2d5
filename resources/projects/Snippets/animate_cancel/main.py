# entity.cancel() stops what animate and tween move. Space stops and starts the swing.

swinging = True


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.12, 0.12, 0.12)))
    bob = world.spawn(name="bob", x=160, y=20,
                      shape=Line(0, 0, 0, 110, stroke=(0.8, 0.8, 0.8), width=2))
    world.spawn(parent=bob, y=110, shape=Circle(12, fill=(1, 0.7, 0.2)))
    bob.animate("rotation", by=40, center=0, speed=3)


def update():
    global swinging
    bob = world.get("bob")
    if input.keyboard.space.pressed:
        swinging = not swinging
        if swinging:
            bob.animate("rotation", by=40, center=0, speed=3)
        else:
            bob.cancel()
