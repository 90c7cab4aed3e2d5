try:
    risky()
except ValueError as e:
    print(e)
except (TypeError, KeyError):
    pass
except:
    raise
else:
    done()
finally:
    cleanup()

try:
    pass
finally:
    pass
