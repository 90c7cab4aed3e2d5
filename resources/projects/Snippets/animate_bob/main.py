# animate swings a value back and forth for ever, by itself.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.15, 0.25)))
    for i in range(6):
        coin = world.spawn(x=35 + i * 50, y=90, shape=Circle(7, fill=(1, 0.85, 0.2)))
        coin.animate("y", by=6 + i * 2, speed=3 + i)
