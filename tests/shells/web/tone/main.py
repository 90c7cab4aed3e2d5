# A beep the person starts: Enter plays it once, a little to the right, so
# what the speakers get can be held against the desktop's mix sample for
# sample. Other keys only start the page's sound.

def update():
    draw.rect(0, 0, 320, 180, fill=(0, 0, 0))
    if input.keyboard.enter.pressed:
        world.spawn(sound=Sound("beep", pan=0.3, volume=0.8))
