# Rect(width, height) gives an entity a rectangle that moves with it.
# Left and Right move the paddle; the saw turns round its middle (pivot).

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.08, 0.1, 0.16)))
    world.spawn(name="paddle", x=140, y=160, shape=Rect(40, 6, fill=(0.3, 0.8, 1)))
    world.spawn(name="saw", x=160, y=70,
                shape=Rect(24, 24, stroke=(1, 1, 1), stroke_width=2, pivot=(12, 12)))


def update():
    paddle = world.get("paddle")
    if input.keyboard.left.down:
        paddle.x -= 4
    if input.keyboard.right.down:
        paddle.x += 4
    world.get("saw").rotation += 4
