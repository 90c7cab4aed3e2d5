# tile=(x, y, width, height) shows one part of a picture: coin.png holds
# four cells of 8 by 8 side by side.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.15, 0.12, 0.22)))
    for i in range(4):
        coin = world.spawn(x=60 + i * 56, y=70, sprite=Sprite("coin", tile=(i * 8, 0, 8, 8)))
        coin.scale = 4
        world.spawn(x=76 + i * 56, y=120, text=Text(str(i * 8), align="center"))
