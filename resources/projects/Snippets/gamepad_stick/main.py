# input.gamepads[0].left_stick moves the ball; the arrow keys do as well.

SPEED: tune(1, 6) = 3


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.12, 0.08, 0.16)))
    world.spawn(name="pad", x=6, y=6, layer=200, text=Text(""))
    world.spawn(name="ball", x=160, y=90, shape=Circle(10, fill=(0.4, 0.9, 0.7)))


def update():
    pad = input.gamepads[0]
    dx = pad.left_stick.x if abs(pad.left_stick.x) > 0.2 else 0
    dy = pad.left_stick.y if abs(pad.left_stick.y) > 0.2 else 0
    if input.keyboard.left.down:
        dx = -1
    if input.keyboard.right.down:
        dx = 1
    if input.keyboard.up.down:
        dy = -1
    if input.keyboard.down.down:
        dy = 1
    ball = world.get("ball")
    ball.x = max(10, min(310, ball.x + dx * SPEED))
    ball.y = max(10, min(170, ball.y + dy * SPEED))
    world.get("pad").text.content = "pad connected" if pad.connected else "no pad: arrow keys"
