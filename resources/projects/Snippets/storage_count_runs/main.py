# A number in storage counts how often the game has started; R forgets it.

def start():
    runs = storage.load("runs", 0) + 1
    storage.save("runs", runs)
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.15, 0.12, 0.1)))
    world.spawn(x=160, y=80, text=Text("Run number " + str(runs), align="center"))
    world.spawn(x=160, y=110,
                text=Text("R forgets the count", align="center", color=(0.7, 0.7, 0.7)))


def update():
    if input.keyboard.r.pressed:
        storage.delete("runs")
