# The smallest game: start() runs once, when the game begins.


def start():
    # The background is an entity on layer 0, at the back of the picture.
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.12, 0.25)))
    greeting = Text("Hello, Kelto!", align="center", color=(1, 0.85, 0.3))
    world.spawn(x=160, y=84, text=greeting)
    print("Hello, Kelto!")
