# input.mouse.pos is where the mouse points; left.pressed is true on the click's frame.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.12, 0.2)))
    world.spawn(x=160, y=8, layer=200, text=Text("Click to drop a coin", align="center"))
    world.spawn(name="cursor", shape=Circle(6, stroke=(1, 1, 1)))
    for i in range(3):
        world.spawn(x=100 + i * 60, y=100, sprite=Sprite("coin", animation="spin"), Coin=True)


def update():
    mouse = input.mouse
    world.get("cursor").x = mouse.pos.x
    world.get("cursor").y = mouse.pos.y
    if mouse.left.pressed:
        world.spawn(x=mouse.pos.x - 4, y=mouse.pos.y - 4,
                    sprite=Sprite("coin", animation="spin"), Coin=True)
    for coin in world.all('Coin'):
        coin.y = min(170, coin.y + 2)
